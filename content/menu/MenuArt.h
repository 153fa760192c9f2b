#pragma once
// MenuArt: the main menu's pictures, painted in code: arrow buttons, the daily-reward cards' lock and claimed
// badges, star pictures, reward pictures (a cash pile, a bus) and the cross-promotion cards with their game's name.
// Nothing is read from disk. Each picture is painted on its first request and kept by the UI's sprite library for
// the run (under its kind and figures), so the menu built again after every level paints nothing.

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteLibrary.h"

namespace bl {
class FontLibrary;
}

namespace bl::content::menu {

class MenuArt {
 public:
  // Both outlive every copy (the UI system's).
  MenuArt(SpriteLibrary& sprites, FontLibrary& fonts) : sprites_(&sprites), fonts_(&fonts) {}

  // A round yellow button with a dark arrow (left or right), 128 px.
  std::shared_ptr<const Sprite> arrowButton(bool left);
  // A card-sized badge (size in UI units) laid over a locked day: a dark veil with a lock.
  std::shared_ptr<const Sprite> lockBadge(glm::ivec2 size);
  // A card-sized badge laid over a claimed day: a green veil with a tick.
  std::shared_ptr<const Sprite> claimedBadge(glm::ivec2 size);
  // The star icon in one colour.
  std::shared_ptr<const Sprite> star(const glm::vec4& colour);
  // A stack of coins (cash rewards).
  std::shared_ptr<const Sprite> cashPile();
  // A bus seen from the side in its livery.
  std::shared_ptr<const Sprite> busPicture(const glm::vec4& body, const glm::vec4& stripe, bool doubleDecker);
  // A promoted game's card: its colour, its name and a line under it.
  std::shared_ptr<const Sprite> promoCard(std::string_view name, const glm::vec4& colour, std::string_view line);

 private:
  SpriteLibrary* sprites_;
  FontLibrary* fonts_;
};

}  // namespace bl::content::menu
