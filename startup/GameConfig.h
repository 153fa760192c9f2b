#pragma once
// GameConfig: what the game reads from `assets/config.json`: identifiers, links, the support address and the
// splash flags. Every value has a safe default (an empty link opens nothing; no splash plays).
//
// Loading never fails and never throws: a missing or unreadable file, bad JSON (a number that overflows, nesting
// deeper than kMaxJsonDepth), or a key with a wrong or unsafe value gives a problem
// that names the file and the key, and that key keeps its default; the rest of the file is still used. Links must be
// https:// addresses without spaces or control characters; the package identifier is dotted letters, digits and
// underscores; the support address is a plain e-mail address. Unknown keys are reported too (a typo would otherwise
// pass silently).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

struct SplashFlags {
  bool ormelSplash = false;
  bool krvSplash = false;
  bool merixSplash = false;
  bool draskelSplash = false;
  bool bQNSplash = false;
};

struct StudioPages {
  std::string facebook;
  std::string twitter;
  std::string googlePlus;
  std::string youtube;
  std::string developerPage;  // the studio's page in the store
};

struct PromotedGame {
  std::string name;
  std::string storePage;
};

struct GameConfig {
  std::string packageIdentifier;
  std::string productName = "Busline";
  std::string supportEmail;
  std::string rateLink;
  std::string moreGamesLink;
  std::string privacyPolicyLink;
  std::string termsLink;
  StudioPages studioPages;
  // The store pages of the studio's other games on the about page, in button order.
  std::vector<std::string> studioGames;
  // The cross-promotion cards' games, in card order ("1", "2", "3").
  std::vector<PromotedGame> promotedGames;
  SplashFlags splash;
};

struct GameConfigLoad {
  GameConfig config;
  // Each names the file and the key: `assets/config.json: "links.rate": must be an https:// link (default kept)`.
  std::vector<std::string> problems;
};

GameConfigLoad loadGameConfig(const std::filesystem::path& file);
// `fileName` is only used in the problems. Any text at all may be given (a fuzzer drives this).
GameConfigLoad parseGameConfig(std::string_view text, std::string_view fileName);

}  // namespace bl
