/*
 * Makes the UI components and their enums known to a TypeRegistry by name, giving each class its
 * base and the fields and operations that can be reached through the registry. RegisterUiTypes is
 * the way in: it registers the enums, then the layout and drawn classes, and finally hands over to
 * RegisterUiControls for the interactive ones. That order puts each base declared here ahead of
 * the classes built on it, above all Graphic, which classes in both functions extend. Nothing is
 * kept here between calls; the results go into the registry passed in.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Hook.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPanel.h"

namespace engine {

namespace {

// Each entry ties a text name to an enumerator rather than to its number, so reordering the
// enumerators in their headers leaves these pairs right. A new enumerator has no name in the
// registry until it is added to its list here, and the compiler does not point out the gap.
void RegisterUiEnums(TypeRegistry& registry) {
    registry.Enum<CanvasRenderMode>("CanvasRenderMode",
                                    {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                     {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera},
                                     {"WorldSpace", CanvasRenderMode::WorldSpace}});
    registry.Enum<CanvasScaleMode>("CanvasScaleMode",
                                   {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                    {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    // Close in name to CanvasScaleMode but a type of its own, with ConstantPhysicalSize as a third
    // choice. The first two value names are the same in both, so a value name alone does not tell
    // which enum is meant.
    registry.Enum<CanvasScalerMode>("CanvasScalerMode",
                                    {{"ConstantPixelSize", CanvasScalerMode::ConstantPixelSize},
                                     {"ScaleWithScreenSize", CanvasScalerMode::ScaleWithScreenSize},
                                     {"ConstantPhysicalSize", CanvasScalerMode::ConstantPhysicalSize}});
    registry.Enum<ScreenMatchMode>("ScreenMatchMode",
                                   {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                    {"Expand", ScreenMatchMode::Expand},
                                    {"Shrink", ScreenMatchMode::Shrink}});
    registry.Enum<ImageType>(
        "ImageType",
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    registry.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                             {"Vertical", FillMethod::Vertical},
                                             {"Radial360", FillMethod::Radial360}});
    // The sides of both axes share one enum, so nothing in the registration stops a Vertical fill
    // from being paired with Left.
    registry.Enum<FillOrigin>("FillOrigin", {{"Left", FillOrigin::Left},
                                             {"Right", FillOrigin::Right},
                                             {"Bottom", FillOrigin::Bottom},
                                             {"Top", FillOrigin::Top}});
    registry.Enum<ButtonTransition>("ButtonTransition", {{"None", ButtonTransition::None},
                                                         {"ColorTint", ButtonTransition::ColorTint},
                                                         {"SpriteSwap", ButtonTransition::SpriteSwap}});

    registry.Enum<JoystickAxes>("JoystickAxes", {{"Both", JoystickAxes::Both},
                                                 {"Horizontal", JoystickAxes::Horizontal},
                                                 {"Vertical", JoystickAxes::Vertical}});
}

// What the player presses, drags and types into.
void RegisterUiControls(TypeRegistry& registry) {
    // The string and the member pointer are independent. Renaming a C++ member stops the compile
    // here, while the registered name changes only when the string is edited, and whatever looks
    // the member up by its old string must be changed along with it.
    registry.Class<EventSystem>("EventSystem")
        .Base<Component>()
        .Field("dragThreshold", &EventSystem::dragThreshold)
        .Field("eventCamera", &EventSystem::eventCamera)
        .Field("raycastWorld", &EventSystem::raycastWorld);
    // The enabled state can be reached in two ways: the interactable entry names the data member
    // itself, while SetInteractable goes through the method. Four state colours are listed but
    // only three state sprites, as there is no sprite entry for the normal state.
    registry.Class<Button>("Button")
        .Base<Component>()
        .Field("interactable", &Button::interactable)
        .Field("onClickEvent", &Button::onClickEvent)
        .Field("transition", &Button::transition)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("highlightedColor", &Button::highlightedColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("highlightedSprite", &Button::highlightedSprite)
        .Field("pressedSprite", &Button::pressedSprite)
        .Field("disabledSprite", &Button::disabledSprite)
        .Operation("Press", &Button::Press)
        .Operation("SetInteractable", &Button::SetInteractable);
    // Adds settings only and no operation of its own, so through these entries the navigator can
    // be tuned but not told to do anything.
    registry.Class<FocusNavigator>("FocusNavigator")
        .Base<Behaviour>()
        .Field("frameColor", &FocusNavigator::frameColor)
        .Field("frameOutlineColor", &FocusNavigator::frameOutlineColor)
        .Field("frameWidth", &FocusNavigator::frameWidth)
        .Field("outlineWidth", &FocusNavigator::outlineWidth)
        .Field("stickThreshold", &FocusNavigator::stickThreshold)
        .Field("repeatDelay", &FocusNavigator::repeatDelay)
        .Field("repeatPeriod", &FocusNavigator::repeatPeriod)
        .Field("dragSpeed", &FocusNavigator::dragSpeed)
        .Field("confirmFallback", &FocusNavigator::confirmFallback);
    // Has no entries of its own; registering it gives the type a name and its place under Graphic.
    registry.Class<FocusFrame>("FocusFrame").Base<Graphic>();
    registry.Class<UiPanel>("UiPanel")
        .Base<Behaviour>()
        .Field("closeEvent", &UiPanel::closeEvent)
        .Field("closeOnTapOutside", &UiPanel::closeOnTapOutside)
        .Field("modal", &UiPanel::modal)
        .Operation("Close", &UiPanel::Close)
        .Operation("Shown", &UiPanel::Shown);
    // The two dead zones are separate members, so changing deadZone leaves gamepadDeadZone as it
    // was.
    registry.Class<Joystick>("Joystick")
        .Base<Component>()
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle)
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("keyboardInput", &Joystick::keyboardInput)
        .Field("gamepadInput", &Joystick::gamepadInput)
        .Field("gamepadDeadZone", &Joystick::gamepadDeadZone)
        .Operation("ReleaseHold", &Joystick::ReleaseHold);
    // The two events are registered as fields, next to the settings; the operations are the calls
    // that change the text or start and stop the editing.
    registry.Class<InputField>("InputField")
        .Base<Component>()
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("caretColor", &InputField::caretColor)
        .Field("selectionColor", &InputField::selectionColor)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("caretWidth", &InputField::caretWidth)
        .Field("onValueChangedEvent", &InputField::onValueChangedEvent)
        .Field("onEndEditEvent", &InputField::onEndEditEvent)
        .Operation("SetText", &InputField::SetText)
        .Operation("ActivateInputField", &InputField::ActivateInputField)
        .Operation("DeactivateInputField", &InputField::DeactivateInputField);
    // Extends Graphic, which is in the registry by now because RegisterUiTypes calls this function
    // after registering it.
    registry.Class<InputFieldCaret>("InputFieldCaret")
        .Base<Graphic>()
        .Field("field", &InputFieldCaret::field);
}

}  // namespace

void RegisterUiTypes(TypeRegistry& registry) {
    // The enums go in ahead of the classes, so their names are already there when fields such as
    // renderMode and imageType are registered.
    RegisterUiEnums(registry);
    registry.Class<RectTransform>("RectTransform")
        .Base<Component>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
    // Based on Drawable, where the other classes here sit on Component, Behaviour or Graphic. A
    // Canvas can therefore stand wherever a Drawable is asked for.
    registry.Class<Canvas>("Canvas")
        .Base<Drawable>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    // The names scaleFactor, referenceResolution and matchWidthOrHeight are registered for Canvas
    // too. They are separate members of a separate class, so a field added or renamed in one list
    // does not carry over to the other.
    registry.Class<CanvasScaler>("CanvasScaler")
        .Base<Component>()
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referenceDpi", &CanvasScaler::referenceDpi)
        .Field("fallbackScreenDpi", &CanvasScaler::fallbackScreenDpi);
    registry.Class<GridLayoutGroup>("GridLayoutGroup")
        .Base<Behaviour>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Operation("Arrange", &GridLayoutGroup::Arrange);
    // Each of alpha, interactable and blocksRaycasts has both a field entry and a setter
    // operation; ignoreParentGroups has the field alone.
    registry.Class<CanvasGroup>("CanvasGroup")
        .Base<Component>()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Operation("SetAlpha", &CanvasGroup::SetAlpha)
        .Operation("SetInteractable", &CanvasGroup::SetInteractable)
        .Operation("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
    // Marked abstract because it serves as a base: Image, RawImage, Text, FocusFrame and
    // InputFieldCaret are the types registered on top of it. Its entry has to stay above theirs,
    // and color and raycastTarget are declared once here instead of in each of them.
    registry.Class<Graphic>("Graphic")
        .Base<Component>()
        .Abstract()
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Operation("SetColor", &Graphic::SetColor);
    // Only the sprite and the fill amount have setter operations; the other fill settings, the
    // border and the aspect flag are plain fields.
    registry.Class<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("sliceBorder", &Image::sliceBorder)
        .Operation("SetSprite", &Image::SetSprite)
        .Operation("SetFillAmount", &Image::SetFillAmount);
    registry.Class<RawImage>("RawImage")
        .Base<Graphic>()
        .Field("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect)
        .Operation("SetTexture", &RawImage::SetTexture);
    // The content is open both as the text field and through SetText, the same pairing InputField
    // has. The size limits minFontSize and maxFontSize are registered independently of fontSize,
    // so no order between the three is enforced at this point.
    registry.Class<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("verticalAlignment", &Text::verticalAlignment)
        .Field("wrap", &Text::wrap)
        .Field("clipToRect", &Text::clipToRect)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize)
        .Field("maxFontSize", &Text::maxFontSize)
        .Operation("SetText", &Text::SetText);
    // Kept last, since FocusFrame and InputFieldCaret in there name Graphic as their base.
    RegisterUiControls(registry);
}

}  // namespace engine
