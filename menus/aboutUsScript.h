#pragma once
// aboutUsScript: the about page with the studio's pages and four other games. The links are configuration; an
// empty one opens nothing (a log line says so). Services: Device (optional, opens the links). Main thread only.

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace bl {

class aboutUsScript : public Component {
 public:
  Handle<GameObject> aboutUsDialogue;
  std::vector<Handle<GameObject>> otherDilogues;  // read by no operation

  // Configuration.
  std::string facebookLink;
  std::string twitterLink;
  std::string gPlusLink;
  std::string youtubeLink;
  std::string developerPageLink;
  std::array<std::string, 4> gameLinks;  // game1Clicked to game4Clicked

  void aboutUsButtonClicked();
  void crossButtonClicked();
  void facebookButtonClicked();
  void twitterButtonClicked();
  void gPlusButtonClicked();
  void youtubeButtonClicked();
  void moreButtonClicked();
  void game1Clicked();
  void game2Clicked();
  void game3Clicked();
  void game4Clicked();
};

}  // namespace bl
