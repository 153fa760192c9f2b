/*
 * Turns the text of a JSON settings file into a GameConfig plus a list of problems. loadGameConfig
 * reads the bytes and hands them to parseGameConfig, which starts from the default values and
 * overwrites a field only when its key holds an acceptable value. The Reader helper does the type
 * and rule checks and appends each rejection to the list the caller gets back, so one bad key does
 * not stop the next from being read. An absent key is no problem and is skipped silently.
 */
#include "startup/GameConfig.h"

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/EmailAddress.h"
#include "platform/core/JsonParse.h"

namespace bl {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxLinkLength = 2000;
constexpr std::size_t kMaxNameLength = 64;

bool hasControlOrSpace(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, a byte of 0x80 or more is negative and would pass for a control
    // character, so it is compared as unsigned. Bytes of non-ASCII UTF-8 text are therefore let
    // through.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return true;
  }
  return false;
}

// An address the link opener may be given: https, nothing that a handler could read as an option or a second word.
bool isSafeLink(std::string_view link) {
  // The prefix alone is 8 characters long, so a size above 8 demands at least one character after
  // it.
  return link.size() > 8 && link.size() <= kMaxLinkLength && link.starts_with("https://") && !hasControlOrSpace(link);
}

bool isPackageIdentifier(std::string_view id) {
  std::size_t segments = 0;
  std::size_t start = 0;
  // The comparison is <= so that an empty last segment is still examined. For "com." start becomes
  // 4, equal to the size, the segment is empty and the identifier is refused. For "com.example"
  // the last dot is taken as 11, start becomes 12 and the loop ends with two segments.
  while (start <= id.size()) {
    const std::size_t dot = std::min(id.find('.', start), id.size());
    const std::string_view segment = id.substr(start, dot - start);
    if (segment.empty()) return false;
    const char first = segment.front();
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
    for (const char c : segment) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
      if (!ok) return false;
    }
    ++segments;
    start = dot + 1;
  }
  return segments >= 2;
}

// Unlike a link, a name may contain spaces; control characters and over-long text are refused.
bool isProductName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

// Holds a view of the file name and a reference to the problem list, so it must not outlive
// either. Each value-reading method leaves its output untouched on failure, which is how the
// defaults survive.
class Reader {
 public:
  Reader(std::string_view fileName, std::vector<std::string>& problems) : fileName_(fileName), problems_(problems) {}

  void problem(const std::string& key, const std::string& what) {
    problems_.push_back(std::string(fileName_) + ": \"" + key + "\": " + what);
  }

  // Reads object[name] into out when it is a string that passes `valid`; reports anything else.
  void text(const Json& object, const std::string& prefix, const char* name, std::string& out,
            const std::function<bool(std::string_view)>& valid, const char* rule) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    const std::string key = prefix + name;
    if (!it->is_string()) {
      problem(key, std::string("must be a string (") + rule + "); default kept");
      return;
    }
    const auto& value = it->get_ref<const std::string&>();
    // An empty string skips the rule and is stored, which lets a file clear a value: "" fails
    // isPackageIdentifier but is accepted here.
    if (!value.empty() && !valid(value)) {
      problem(key, std::string("must be ") + rule + "; default kept");
      return;
    }
    out = value;
  }

  void link(const Json& object, const std::string& prefix, const char* name, std::string& out) {
    text(object, prefix, name, out, isSafeLink, "an https:// link without spaces");
  }

  void flag(const Json& object, const std::string& prefix, const char* name, bool& out) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    if (!it->is_boolean()) {
      problem(prefix + name, "must be true or false; default kept");
      return;
    }
    out = it->get<bool>();
  }

  // Reports keys of `object` that are not in `known`; false when `object` is not an object at all.
  bool section(const Json& object, const std::string& key, std::initializer_list<const char*> known) {
    if (!object.is_object()) {
      problem(key, "must be an object; defaults kept");
      return false;
    }
    for (const auto& [name, value] : object.items()) {
      bool found = false;
      for (const char* k : known) found = found || name == k;
      // The root is passed with an empty key, so its entries are named bare, while a stray "rat"
      // under links is reported as "links.rat". Unknown keys do not change the result, and the
      // known ones beside them are still read.
      if (!found) problem(key.empty() ? name : key + "." + name, "unknown key; ignored");
    }
    return true;
  }

 private:
  std::string_view fileName_;
  std::vector<std::string>& problems_;
};

}  // namespace

GameConfigLoad parseGameConfig(std::string_view text, std::string_view fileName) {
  GameConfigLoad load;
  Json root;
  if (const auto error = parseJson(text, root)) {
    load.problems.push_back(std::string(fileName) + ": not valid JSON (" + error->message() + "); every default kept");
    return load;
  }
  GameConfig& config = load.config;
  Reader read(fileName, load.problems);
  // Tested before section(), whose message would name an empty key for the root.
  if (!root.is_object()) {
    load.problems.push_back(std::string(fileName) + ": must hold a JSON object; every default kept");
    return load;
  }
  // The result is not needed, since root is known to be an object here; the call is made for its
  // reports of unknown keys.
  read.section(root, "",
               {"packageIdentifier", "productName", "supportEmail", "links", "studioPages", "studioGames",
                "promotedGames", "splash"});
  read.text(root, "", "packageIdentifier", config.packageIdentifier, isPackageIdentifier,
            "a dotted identifier such as com.example.game");
  // text() accepts an empty string, so the name goes through a local copy and an empty one leaves
  // the default in place.
  std::string productName = config.productName;
  read.text(root, "", "productName", productName, isProductName, "a name of 1 to 64 printable characters");
  if (!productName.empty()) config.productName = productName;
  read.text(root, "", "supportEmail", config.supportEmail, isPlainEmailAddress, "a plain e-mail address");

  if (const auto links = root.find("links"); links != root.end()) {
    if (read.section(*links, "links", {"rate", "moreGames", "privacyPolicy", "terms"})) {
      read.link(*links, "links.", "rate", config.rateLink);
      read.link(*links, "links.", "moreGames", config.moreGamesLink);
      read.link(*links, "links.", "privacyPolicy", config.privacyPolicyLink);
      read.link(*links, "links.", "terms", config.termsLink);
    }
  }
  if (const auto pages = root.find("studioPages"); pages != root.end()) {
    if (read.section(*pages, "studioPages", {"facebook", "twitter", "googlePlus", "youtube", "developerPage"})) {
      read.link(*pages, "studioPages.", "facebook", config.studioPages.facebook);
      read.link(*pages, "studioPages.", "twitter", config.studioPages.twitter);
      read.link(*pages, "studioPages.", "googlePlus", config.studioPages.googlePlus);
      read.link(*pages, "studioPages.", "youtube", config.studioPages.youtube);
      read.link(*pages, "studioPages.", "developerPage", config.studioPages.developerPage);
    }
  }
  if (const auto games = root.find("studioGames"); games != root.end()) {
    if (!games->is_array()) {
      read.problem("studioGames", "must be an array of links; default kept");
    } else {
      for (std::size_t i = 0; i < games->size(); ++i) {
        // A bad entry stays in its place as "no link", so the other buttons keep their games.
        std::string page;
        const std::string key = "studioGames[" + std::to_string(i) + "]";
        const Json& entry = (*games)[i];
        // The type is tested first because get_ref throws on a value that is not a string. With
        // three entries whose second is a number, the list still has three items, the middle one
        // empty, and the problem names studioGames[1].
        if (!entry.is_string() ||
            (!entry.get_ref<const std::string&>().empty() && !isSafeLink(entry.get_ref<const std::string&>()))) {
          read.problem(key, "must be an https:// link without spaces; left empty");
        } else {
          page = entry.get<std::string>();
        }
        config.studioGames.push_back(std::move(page));
      }
    }
  }
  if (const auto games = root.find("promotedGames"); games != root.end()) {
    if (!games->is_array()) {
      read.problem("promotedGames", "must be an array of {\"name\", \"storePage\"}; default kept");
    } else {
      for (std::size_t i = 0; i < games->size(); ++i) {
        PromotedGame game;
        const std::string key = "promotedGames[" + std::to_string(i) + "]";
        if (read.section((*games)[i], key, {"name", "storePage"})) {
          read.text((*games)[i], key + ".", "name", game.name, isProductName, "a name of 1 to 64 printable characters");
          read.link((*games)[i], key + ".", "storePage", game.storePage);
        }
        // Added even when the entry was not an object or one field was refused, so later games
        // keep their card position. A refused name does not discard a valid storePage.
        config.promotedGames.push_back(std::move(game));
      }
    }
  }
  if (const auto splash = root.find("splash"); splash != root.end()) {
    if (read.section(*splash, "splash", {"ormelSplash", "krvSplash", "merixSplash", "draskelSplash", "bQNSplash"})) {
      read.flag(*splash, "splash.", "ormelSplash", config.splash.ormelSplash);
      read.flag(*splash, "splash.", "krvSplash", config.splash.krvSplash);
      read.flag(*splash, "splash.", "merixSplash", config.splash.merixSplash);
      read.flag(*splash, "splash.", "draskelSplash", config.splash.draskelSplash);
      read.flag(*splash, "splash.", "bQNSplash", config.splash.bQNSplash);
    }
  }
  return load;
}

GameConfigLoad loadGameConfig(const std::filesystem::path& file) {
  // Binary mode hands the bytes to the parser unchanged, without line-end translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    GameConfigLoad load;
    load.problems.push_back(file.string() + ": cannot be read; every default kept");
    return load;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseGameConfig(text.str(), file.string());
}

}  // namespace bl
