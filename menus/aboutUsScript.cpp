/*
 * Shows and hides the about dialogue and turns the other buttons into requests to open a
 * configured link. Each of those passes its own link and a short label to openLink, and no handler
 * depends on another having run.
 */
#include "menus/aboutUsScript.h"

#include "menus/internal/MenuHelpers.h"

namespace bl {

using menus_detail::openLink;

void aboutUsScript::aboutUsButtonClicked() { menus_detail::setActive(aboutUsDialogue, true); }
void aboutUsScript::crossButtonClicked() { menus_detail::setActive(aboutUsDialogue, false); }
void aboutUsScript::facebookButtonClicked() { openLink(engine(), facebookLink, "about: Facebook page"); }
void aboutUsScript::twitterButtonClicked() { openLink(engine(), twitterLink, "about: Twitter page"); }
void aboutUsScript::gPlusButtonClicked() { openLink(engine(), gPlusLink, "about: Google+ page"); }
void aboutUsScript::youtubeButtonClicked() { openLink(engine(), youtubeLink, "about: YouTube channel"); }
void aboutUsScript::moreButtonClicked() { openLink(engine(), developerPageLink, "about: developer page"); }
// Buttons count from 1 and gameLinks from 0, so game 1 reads slot 0 and game 4 slot 3, the last
// one the array has.
void aboutUsScript::game1Clicked() { openLink(engine(), gameLinks[0], "about: game 1"); }
void aboutUsScript::game2Clicked() { openLink(engine(), gameLinks[1], "about: game 2"); }
void aboutUsScript::game3Clicked() { openLink(engine(), gameLinks[2], "about: game 3"); }
void aboutUsScript::game4Clicked() { openLink(engine(), gameLinks[3], "about: game 4"); }

}  // namespace bl
