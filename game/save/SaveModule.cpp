/*
 * Enters the save layer's value classes, the records they hold and two scene behaviours in the
 * type registry, then hands two static reset functions to the engine. The base link given to each
 * save value class is what later lookups rest on: creating a value from a TypeInfo checks that the
 * type derives from SaveValue<>, and reading a tagged value walks the concrete types under that
 * base. Registration therefore has to run before either of those is used.
 */
#include "game/save/SaveModule.h"

#include "engine/core/StaticReset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/save/AutoSave.h"
#include "game/save/ISaveValueVariant.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveMetaManager.h"
#include "game/save/SaveValueDateTime.h"
#include "game/save/SaveValueDictionary.h"
#include "game/save/SaveValueTypes.h"
#include "game/save/SerializableDateTime.h"
#include "game/save/SerializableTimeSpan.h"

namespace Zelk::Save {

namespace {

// Records V under the given name with SaveValue<> as its base. Without that link ReadTaggedValue
// would not visit the class, and CreateInstance from a TypeInfo would log an error and return
// null. The word template before Base is required because the type of registry.Class<V>(name)
// depends on V.
template <class V>
void SaveValueClass(engine::TypeRegistry& registry, const char* name) {
    registry.Class<V>(name).template Base<SaveValue<>>();
}

}  // namespace

void RegisterSaveTypes(engine::TypeRegistry& registry) {
    using Serialization::SerializableDateTime;
    using Serialization::SerializableTimeSpan;

    // Implementers supply the text that CreateInstanceVariant appends to a key: key "score" with
    // variant text "2" gives "score2".
    registry.Interface<ISaveValueVariant>("ISaveValueVariant");
    // The field names are strings separate from the C++ members, so renaming a member leaves its
    // registered name as it was.
    registry.Class<SerializableDateTime>("SerializableDateTime")
        .Field("year", &SerializableDateTime::year)
        .Field("month", &SerializableDateTime::month)
        .Field("day", &SerializableDateTime::day)
        .Field("hour", &SerializableDateTime::hour)
        .Field("minute", &SerializableDateTime::minute)
        .Field("second", &SerializableDateTime::second);
    registry.Class<SerializableTimeSpan>("SerializableTimeSpan")
        .Field("days", &SerializableTimeSpan::days)
        .Field("hours", &SerializableTimeSpan::hours)
        .Field("minutes", &SerializableTimeSpan::minutes)
        .Field("seconds", &SerializableTimeSpan::seconds);
    // Nested in SaveManager, but registered under its short name without the outer class.
    registry.Class<SaveManager::VariantIdCollection>("VariantIdCollection")
        .Field("collection", &SaveManager::VariantIdCollection::collection);

    // Marked abstract because its pure virtual functions rule out an instance. ReadTaggedValue
    // looks this entry up first; if it were absent, the search would be skipped and each tag would
    // fail.
    registry.Class<SaveValue<>>("SaveValue").Abstract();
    // The string is the name used in the type clash error. A tag in saved data is compared with
    // ValueTypeName, for example "List<int>", and not with this string.
    SaveValueClass<SaveValueBool>(registry, "SaveValueBool");
    SaveValueClass<SaveValueString>(registry, "SaveValueString");
    SaveValueClass<SaveValueInt>(registry, "SaveValueInt");
    SaveValueClass<SaveValueFloat>(registry, "SaveValueFloat");
    SaveValueClass<SaveValueDouble>(registry, "SaveValueDouble");
    SaveValueClass<SaveValueVector3>(registry, "SaveValueVector3");
    SaveValueClass<SaveValueVector2>(registry, "SaveValueVector2");
    SaveValueClass<SaveValueListBool>(registry, "SaveValueListBool");
    SaveValueClass<SaveValueListString>(registry, "SaveValueListString");
    SaveValueClass<SaveValueListInt>(registry, "SaveValueListInt");
    SaveValueClass<SaveValueListFloat>(registry, "SaveValueListFloat");
    SaveValueClass<SaveValueListDouble>(registry, "SaveValueListDouble");
    SaveValueClass<SaveValueListVector3>(registry, "SaveValueListVector3");
    SaveValueClass<SaveValueListVector2>(registry, "SaveValueListVector2");
    SaveValueClass<SaveValueArrayBool>(registry, "SaveValueArrayBool");
    SaveValueClass<SaveValueArrayString>(registry, "SaveValueArrayString");
    SaveValueClass<SaveValueArrayInt>(registry, "SaveValueArrayInt");
    SaveValueClass<SaveValueArrayFloat>(registry, "SaveValueArrayFloat");
    SaveValueClass<SaveValueArrayDouble>(registry, "SaveValueArrayDouble");
    SaveValueClass<SaveValueArrayVector3>(registry, "SaveValueArrayVector3");
    SaveValueClass<SaveValueArrayVector2>(registry, "SaveValueArrayVector2");
    SaveValueClass<SaveValueDateTime>(registry, "SaveValueDateTime");
    // A class template cannot be registered as a whole, so each key and value pairing has its own
    // class and its own line. A new pairing needs both.
    SaveValueClass<SaveValueDictionaryStringBool>(registry, "SaveValueDictionaryStringBool");
    SaveValueClass<SaveValueDictionaryStringString>(registry, "SaveValueDictionaryStringString");
    SaveValueClass<SaveValueDictionaryStringInt>(registry, "SaveValueDictionaryStringInt");
    SaveValueClass<SaveValueDictionaryStringFloat>(registry, "SaveValueDictionaryStringFloat");
    SaveValueClass<SaveValueDictionaryStringDouble>(registry, "SaveValueDictionaryStringDouble");
    SaveValueClass<SaveValueDictionaryStringVector3>(registry, "SaveValueDictionaryStringVector3");
    SaveValueClass<SaveValueDictionaryStringVector2>(registry, "SaveValueDictionaryStringVector2");
    SaveValueClass<SaveValueDictionaryIntBool>(registry, "SaveValueDictionaryIntBool");
    SaveValueClass<SaveValueDictionaryIntString>(registry, "SaveValueDictionaryIntString");
    SaveValueClass<SaveValueDictionaryIntInt>(registry, "SaveValueDictionaryIntInt");
    SaveValueClass<SaveValueDictionaryIntFloat>(registry, "SaveValueDictionaryIntFloat");
    SaveValueClass<SaveValueDictionaryIntDouble>(registry, "SaveValueDictionaryIntDouble");
    SaveValueClass<SaveValueDictionaryIntVector3>(registry, "SaveValueDictionaryIntVector3");
    SaveValueClass<SaveValueDictionaryIntVector2>(registry, "SaveValueDictionaryIntVector2");
    // Going through the same helper makes this nested class one of the candidates tried for a tag.
    SaveValueClass<SaveManager::SaveValueEstablishedVariantIdsByType>(registry,
                                                                      "SaveValueEstablishedVariantIdsByType");

    // Derives from engine::Behaviour and not from SaveValue<>, which keeps it out of the tag
    // search.
    registry.Class<SaveMetaManager>("SaveMetaManager").Base<engine::Behaviour>();
    registry.Class<AutoSave>("AutoSave")
        .Base<engine::Behaviour>()
        .Field("delayAfterChange", &AutoSave::delayAfterChange)
        .Field("interval", &AutoSave::interval)
        .Operation("ReportChange", &AutoSave::ReportChange);

    // The save layer's static state goes back to its start-up state with the other static managers'.
    engine::StaticResets::Register("Zelk::Save::SaveManager", &SaveManager::ClearStaticState);
    // Passed as a function pointer, like the one before it; the reset does not run at this point.
    engine::StaticResets::Register("AutoSave", &AutoSave::Reset);
}

}  // namespace Zelk::Save
