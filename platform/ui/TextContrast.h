#pragma once
// Checks of a scene's screens a player meets as faults: a text whose colour is too close to the
// panel under it to be read, and a panel that takes the whole screen (a dialog, an interstitial)
// with something the scene always shows drawn over it. Both look at every widget, hidden ones
// too, where it would be once shown; the content check runs them on every scene.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class World;
struct Picture;

/// The colour a sprite puts under its tint, by the sprite's name: its opaque pixels' mean (see
/// MeanOpaqueColour). Nothing for a sprite it does not know, which counts as white.
using SpriteShade = std::function<std::optional<Vec3>(std::string_view sprite)>;

/// The mean colour of a picture's pixels, each weighted by its alpha; white for a clear one.
Vec3 MeanOpaqueColour(const Picture& picture);

/// One fault: the object's path from its root and what is wrong, ready to print.
struct ScreenFault {
  std::string object;
  std::string message;
};

/// The contrast ratio of two colours (sRGB, 0..1 a channel) as the web's accessibility rules
/// define it: (lighter luminance + 0.05) / (darker + 0.05), from 1 (the same) to 21.
float ContrastRatio(Vec3 a, Vec3 b);

/// The panel is the nearest Image drawn under the text's middle that shows with it: one of its
/// parents, or a widget of the same screen shown whenever the text is. Its colour is its tint
/// times its sprite's shade. Texts over no such panel (over the 3D view) and panels drawn with a
/// downloaded picture or a material are left out; so are empty texts.
struct TextOnPanel {
  std::string object;  // the text's path
  std::string panel;   // the panel's path
  std::string text;    // what it says
  float ratio = 21;
};
std::vector<TextOnPanel> TextsOnPanels(const World& world, const SpriteShade& shade = nullptr);

/// Texts whose ratio against their panel is below `minimum` (4.5 : 1 is the rule for body text).
std::vector<ScreenFault> FindUnreadableTexts(const World& world, const SpriteShade& shade = nullptr,
                                             float minimum = 4.5f);

/// Dialogs the scene opens later (hidden as it loads: an Image over at least 15 % of the screen
/// with buttons of its own) with a widget drawn over them that shows from the start and is not
/// part of them: the player would see it over the dialog, and could press it.
std::vector<ScreenFault> FindBuriedModalPanels(const World& world);

}  // namespace engine
