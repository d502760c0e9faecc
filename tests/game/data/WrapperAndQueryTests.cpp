/*
 * Checks two small pieces of the data tooling that need no engine fixture: which objects a typed
 * wrapper accepts, and how a query's text turns into its enum value. Both are strict, the wrapper
 * by logging an error and keeping its object, the query by throwing.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/data/DataObjectWrapper.h"
#include "game/data/DownloadDataContainer.h"
#include "game/data/QueryType.h"

namespace data_test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using namespace Zelk::Data;

TEST(DataObjectWrapperTest, AWrapperTakesOnlyItsOwnKindOfAssetAndSaysWhatItSearchesFor) {
    DataObjectWrapperSprite wrapper;
    auto texture = std::make_shared<engine::Texture>(2, 2);
    auto sprite = engine::Sprite::Create(texture, {0, 0, 2, 2});
    wrapper.EditorSetObject(sprite);
    EXPECT_EQ(wrapper.Object(), sprite);

    LogCapture log;
    wrapper.EditorSetObject(texture);
    EXPECT_EQ(wrapper.Object(), sprite) << "a refused object keeps the old one";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Couldn't convert Texture to engine::Sprite"));

    // An empty any and a plain nullptr both clear the wrapper, unlike an object of the wrong type,
    // which leaves it as it was. The sprite is set again in between so that the second call has
    // something to clear.
    wrapper.EditorSetObject(std::any());
    EXPECT_EQ(wrapper.Object(), nullptr);
    wrapper.EditorSetObject(sprite);
    wrapper.EditorSetObject(nullptr);
    EXPECT_EQ(wrapper.Object(), nullptr);

    EXPECT_EQ(wrapper.EditorSearchFilter(), "t: sprite");
    EXPECT_EQ(DataObjectWrapperMaterial().EditorSearchFilter(), "t: material");
    EXPECT_EQ(DataObjectWrapperTexture().EditorSearchFilter(), "t: texture");
    EXPECT_EQ(DataObjectWrapperTemplate().EditorSearchFilter(), "t: template");
    EXPECT_EQ(DataObjectWrapperTemplate().ObjectType(), typeid(engine::Template));
}

TEST(QueryTypeTest, OnlyTheExactNameOfAQueryParses) {
    DownloadDataContainer container;
    container.query = "getCellValue";
    EXPECT_EQ(container.QueryType(), QueryType::getCellValue);
    // Wrong case, a trailing space, an empty text and a number are each refused, so the text is
    // neither trimmed nor read as the enum's numeric value.
    for (const char* text : {"getcellvalue", "getCellValue ", "", "1"}) {
        container.query = text;
        EXPECT_THROW(container.QueryType(), std::invalid_argument) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace data_test
