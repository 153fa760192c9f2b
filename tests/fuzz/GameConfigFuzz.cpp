// assets/config.json from any bytes: the loader never fails, and every value it keeps obeys its rule, because the
// links go to the link opener and the address into a mailto link.

#include <string_view>

#include "ads/EmailAddress.h"
#include "startup/GameConfig.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

using bl::fuzz::fuzzCheck;

// Runs arbitrary bytes through parseGameConfig and checks the result field by field. checkLink
// holds the rule for links, and the entry point applies it to the single links, the studio's game
// pages and the promoted games' store pages. An empty link passes, as does an empty support
// address, so only a kept value is judged, whereas the product name must be there.
void checkLink(const std::string& link) {
  if (link.empty()) return;
  fuzzCheck(link.starts_with("https://"), "a kept link is https");
  for (const char c : link) {
    const auto byte = static_cast<unsigned char>(c);
    fuzzCheck(byte > 0x20 && byte != 0x7f, "a kept link has no space or control character");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bl::GameConfigLoad load = bl::parseGameConfig(text, "assets/config.json");
  for (const std::string& problem : load.problems) {
    fuzzCheck(problem.starts_with("assets/config.json: "), "a problem names the file");
  }
  const bl::GameConfig& config = load.config;
  // Pointers let one loop cover the separate members without copying their strings; a link added
  // to the config is checked only once it is listed here or looped over below.
  for (const std::string* link :
       {&config.rateLink, &config.moreGamesLink, &config.privacyPolicyLink, &config.termsLink,
        &config.studioPages.facebook, &config.studioPages.twitter, &config.studioPages.googlePlus,
        &config.studioPages.youtube, &config.studioPages.developerPage}) {
    checkLink(*link);
  }
  for (const std::string& page : config.studioGames) checkLink(page);
  for (const bl::PromotedGame& game : config.promotedGames) checkLink(game.storePage);
  fuzzCheck(config.supportEmail.empty() || bl::isPlainEmailAddress(config.supportEmail),
            "a kept support address is plain");
  fuzzCheck(!config.productName.empty(), "the product name is never empty");
  return 0;
}
