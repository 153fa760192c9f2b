/*
 * Fills a row of promotion cards from one of three picture sets and turns a tap into a logged
 * event and a store link. The card keeps no record of its game: the tap handler finds it again
 * from the sprite on show, through pictureName.
 */
#include "menus/CrossPromoCards.h"

#include "menus/internal/MenuHelpers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "startup/CustomAnalytics.h"

namespace bl {

namespace {

// Same order as storePages: entry i belongs to the picture named i + 1.
constexpr std::array<const char*, 3> kClickEvents{"IconAdClicked_Fendrix", "IconAdClicked_Holtarn",
                                                  "IconAdClicked_Quenby"};

}  // namespace

void CrossPromoCards::onEnable() {
  randGen = engine().random().range(0, 10);
  PopulateImagesRandomly();
}

void CrossPromoCards::PopulateImagesRandomly() {
  const std::vector<CardPicture>& set = randGen < 4   ? CardSourceImage1
                                        : randGen < 7 ? CardSourceImage2
                                                      : CardSourceImage3;
  for (std::size_t i = 0; i < CardImages.size(); ++i) {
    Image* card = CardImages[i].get();
    if (card == nullptr) continue;
    // A card beyond the end of the set keeps the sprite it had.
    if (i >= set.size()) {
      log::warn("cross promotion: picture set {} has no picture for card {}", randGen < 4 ? 1 : randGen < 7 ? 2 : 3, i);
      continue;
    }
    card->setSprite(set[i].sprite);
  }
}

// Matches the sprite object itself, not its content, and the first match in set order gives the
// name.
std::string CrossPromoCards::pictureName(const Image& image) const {
  for (const auto* set : {&CardSourceImage1, &CardSourceImage2, &CardSourceImage3}) {
    for (const CardPicture& picture : *set) {
      if (picture.sprite && picture.sprite == image.sprite()) return picture.name;
    }
  }
  return {};
}

void CrossPromoCards::CrosPromoSpecificButton(GameObject& CardItself) {
  const Image* image = CardItself.getComponent<Image>();
  if (image == nullptr) return;
  const std::string name = pictureName(*image);
  for (std::size_t game = 0; game < kClickEvents.size(); ++game) {
    // Picture "2" matches at game 1, which picks kClickEvents[1] and storePages[1].
    if (name == std::to_string(game + 1)) {
      CustomAnalytics::logDesignEvent(kClickEvents[game]);
      menus_detail::openLink(engine(), storePages[game], kClickEvents[game]);
      return;
    }
  }
}

}  // namespace bl
