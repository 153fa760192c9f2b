#pragma once
// CrossPromoCards: a row of cards advertising three other games of the studio. Each activation draws randGen from 0
// to 9 and fills the cards from picture set 1 (draws 0-3), 2 (4-6) or 3 (7-9). A picture's name is the number of
// the game it shows; tapping a card whose picture is "1", "2" or "3" logs "IconAdClicked_Fendrix", "_Holtarn" or
// "_Quenby" and opens that game's store page (configuration); any other picture ignores the tap.
// Services: Device (optional, opens the links). Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class Image;
class Sprite;

// A picture with its name.
struct CardPicture {
  std::string name;
  std::shared_ptr<const Sprite> sprite;
};

class CrossPromoCards : public Component {
 public:
  std::vector<Handle<Image>> CardImages;      // in display order
  std::vector<CardPicture> CardSourceImage1;  // entry i for card i
  std::vector<CardPicture> CardSourceImage2;
  std::vector<CardPicture> CardSourceImage3;
  int randGen = 0;
  // Configuration: the store pages of games "1", "2" and "3".
  std::array<std::string, 3> storePages;

  void onEnable() override;
  void PopulateImagesRandomly();
  // Bound to every card's button with the card's own object.
  void CrosPromoSpecificButton(GameObject& CardItself);

  // The name of the picture an image shows, or empty when it shows none of the sets' pictures.
  std::string pictureName(const Image& image) const;
};

}  // namespace bl
