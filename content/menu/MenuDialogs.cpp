// The rate dialog, the five-star rating, the about page, the exit prompt with the cross-promotion cards, and the
// loading overlay.

#include <cctype>

#include "content/menu/BuildOnOpen.h"
#include "content/menu/MenuBuild.h"
#include "menus/CrossPromoCards.h"
#include "menus/ExitDialogHandler.h"
#include "menus/MainMenuScript.h"
#include "menus/NextAnim.h"
#include "menus/aboutUsScript.h"
#include "menus/handleRateUs.h"
#include "platform/ui/Button.h"

namespace bl::content::menu {

namespace {

// "https://example.com/games/city-tram" -> "City Tram".
std::string titleFromLink(const std::string& link, int index) {
  // A link with no slash and one that ends in a slash both leave the slug empty, so either gets
  // the numbered title below.
  const std::size_t slash = link.find_last_of('/');
  std::string slug = slash == std::string::npos ? std::string() : link.substr(slash + 1);
  // The index counts from 0 and the title from 1, so index 2 gives "Game 3".
  if (slug.empty()) return "Game " + std::to_string(index + 1);
  bool start = true;
  for (char& c : slug) {
    // Each separator turns into one space, so "my--bus" becomes "My  Bus" with both spaces kept. A
    // digit after a separator also uses up the capital: "4x4-race" becomes "4x4 Race".
    if (c == '-' || c == '_') {
      c = ' ';
      start = true;
    } else if (start) {
      // The cast to unsigned char is needed because std::toupper has undefined behaviour for
      // negative values, which a plain char can hold for non-ASCII bytes.
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      start = false;
    }
  }
  return slug;
}

Button& wideButton(Transform& parent, std::string name, const Placement& placement, std::string text,
                   const glm::vec4& colour = palette::kPrimary, const glm::vec4& textColour = palette::kTextDark) {
  // The name and text are taken by value and moved on. The button comes back by reference so that
  // callers can chain onClick.add or pass its object to addIntro.
  return ui::createButton(parent, std::move(name), placement,
                          {.label = std::move(text), .colour = colour, .labelColour = textColour});
}

// The rate dialog's stars, text and buttons, and their intro animations.
void buildRateContents(GameObject& root, MenuArt& art, MainMenuScript& m, const Handle<NextAnim>& relay) {
  // The root must already have a child named "Panel", because the result of find is dereferenced
  // at once. The other content builders here rely on the same name.
  Transform& p = *root.transform().find("Panel");
  GameObject& stars = ui::createElement(p, "RateLogo", anchored({0.5f, 1}, {0, -96}, {400, 72}));
  for (int i = 0; i < 5; ++i) {
    // The stars stand 82 apart and are 72 wide, so the fifth one starts at 328 and ends at 400,
    // the full width of the row.
    ui::createImage(stars.transform(), "Star", anchored({0, 0.5f}, {static_cast<float>(i) * 82.0f, 0}, {72, 72}),
                    art.star(palette::kPrimary))
        .setRaycastTarget(false);
  }
  // Only the stars start by themselves. When their pop ends the relay is asked for the next step,
  // and the other animated elements wait at zero scale until their animator's "start" parameter is
  // set. The relay is held as a handle and tested because the callback runs long after this
  // function has returned.
  addIntro(stars, true, [relay] {
    if (relay) relay->LikeButtonAnim();
  });
  label(p, "Text", anchored({0.5f, 1}, {0, -180}, {580, 70}), "A store rating helps other drivers find us.",
        palette::kBodySize, FontStyle::Regular, palette::kTextMuted);
  Button& rate = wideButton(p, "RateButton", anchored({0.5f, 0}, {0, 126}, {420, 80}), "Rate now");
  rate.onClick.add(m, &MainMenuScript::RatebuttonClicked);
  // This is the middle link of the chain: it waits for its start, then asks the relay for the Not
  // now button once its own pop is done.
  addIntro(rate.gameObject(), false, [relay] {
    if (relay) relay->NotNowButtonAnim();
  });
  Button& notNow = wideButton(p, "NotnowButton", anchored({0.5f, 0}, {-110, 34}, {200, 70}), "Not now",
                              palette::kPanelRaised, palette::kText);
  notNow.onClick.add(m, &MainMenuScript::NotNowButtonClicked);
  // No callback is passed, so the chain ends with this button.
  addIntro(notNow.gameObject(), false);
  Button& never = wideButton(p, "NeverButton", anchored({0.5f, 0}, {110, 34}, {200, 70}), "Never",
                             palette::kPanelRaised, palette::kText);
  // This button has no intro, so it is at full size from the moment the dialog opens.
  never.onClick.add(m, &MainMenuScript::neverButtonClicked);
}

// Only the empty frame is made with the menu; buildRateContents fills it through BuildOnOpen. The
// callback keeps handles to the script and the relay plus its own copy of the art object, since it
// runs after the MenuBuild reference may have ended. It is mutable because the builder takes the
// art by non-const reference.
void buildRateDialog(MenuBuild& b) {
  Dialog dialog = createDialog(b.canvas, "RateDialog", {680, 460}, "Enjoying Busline?");
  b.script.RateDialog = dialog.root;
  dialog.root.addComponent<BuildOnOpen>([art = b.art, menu = Handle<MainMenuScript>(b.script),
                                         relay = Handle<NextAnim>(b.relay)](GameObject& root) mutable {
    if (menu) buildRateContents(root, art, *menu, relay);
  });
}

// The star rating's stars, its Rate button and the thanks note.
void buildStarRatingContents(GameObject& root, MenuArt& art) {
  // The handleRateUs component must be on the root before this runs; buildStarRating adds it
  // before it attaches the builder.
  auto& rate = *root.getComponent<handleRateUs>();
  rate.whiteStar = art.star({0.45f, 0.50f, 0.62f, 1});
  rate.YellowStar = art.star(palette::kPrimary);
  Transform& p = *root.transform().find("Panel");
  label(p, "Text", anchored({0.5f, 1}, {0, -92}, {640, 40}), "Tap a star to rate Busline.", palette::kBodySize,
        FontStyle::Regular, palette::kTextMuted);
  // The stars are numbered from 1 to 5 and centred on the third: (i - 3) * 116 gives -232, -116,
  // 0, 116 and 232.
  for (int i = 1; i <= 5; ++i) {
    Image& star =
        ui::createImage(p, "Star " + std::to_string(i),
                        anchored({0.5f, 0.5f}, {static_cast<float>(i - 3) * 116.0f, 10}, {100, 100}), rate.whiteStar);
    // The number is captured by value, since the loop variable is gone by the time a star is
    // tapped. The third star therefore calls StarClicked(3).
    star.gameObject().addComponent<Button>().onClick.add(rate, [&rate, i] { rate.StarClicked(i); });
    // Stars are added in order, so star i sits at index i - 1.
    rate.Stars.emplace_back(star);
  }
  Button& confirm = wideButton(p, "Rate", anchored({0.5f, 0}, {0, 36}, {300, 80}), "Rate");
  confirm.onClick.add(rate, &handleRateUs::RateNow);
  // The script gets its handle before the button is hidden, and nothing in this function shows the
  // button again: that is left to the holder of the handle.
  rate.RateUsButton = confirm.gameObject();
  confirm.gameObject().setActive(false);

  // The note fills the panel and is made after the stars and the Rate button, so it draws over
  // them when shown. The close button is made later still, which keeps it on top of the note.
  ui::Panel thanks = ui::createPanel(p, "Thanks", Placement::fill(), {.shadow = false});
  label(thanks.root.transform(), "Text", anchored({0.5f, 0.5f}, {0, 50}, {640, 120}), "Thank you for rating Busline!",
        40, FontStyle::Bold);
  wideButton(thanks.root.transform(), "OK", anchored({0.5f, 0}, {0, 36}, {260, 80}), "OK")
      .onClick.add(rate, &handleRateUs::DismisThanksNote);
  rate.ThanksNote = thanks.root;
  thanks.root.setActive(false);
  // Closing only deactivates the dialog. Its contents stay built, so whatever the rating script
  // and the note show at that moment is still there at the next opening unless the opener resets
  // it.
  closeButton(p).onClick.add(rate, [root = Handle<GameObject>(root)] {
    if (root) root->setActive(false);
  });
}

// The script is attached here rather than with the contents, because buildStarRatingContents looks
// it up on the root. The root is returned so that the about page can open it.
GameObject& buildStarRating(MenuBuild& b) {
  Dialog dialog = createDialog(b.canvas, "Star Rating", {760, 440}, "How many stars?");
  auto& rate = dialog.root.addComponent<handleRateUs>();
  rate.buttonClickSound = b.click;
  dialog.root.addComponent<BuildOnOpen>(
      [art = b.art](GameObject& root) mutable { buildStarRatingContents(root, art); });
  return dialog.root;
}

// The about page's text, the studio's pages and games, and its "Rate Busline" button, which opens the star rating
// (built after the page, so that the rating draws over it).
void buildAboutContents(GameObject& root, aboutUsScript& about, MainMenuScript& m, const Handle<GameObject>& rating,
                        const Handle<AudioSource>& click) {
  Transform& p = *root.transform().find("Panel");
  // Closing involves two scripts, the menu's first and then the page's own. Both are captured by
  // reference, so they have to outlive this button.
  closeButton(p).onClick.add(about, [&about, &m] {
    m.HideaboutUsButtonClicked();
    about.crossButtonClicked();
  });
  label(p, "Text", anchored({0.5f, 1}, {0, -90}, {800, 90}),
        "Drive the city's buses: pick up passengers, park in the marked bays and reach your stop before the clock "
        "runs out.",
        palette::kBodySize, FontStyle::Regular, palette::kTextMuted);

  label(p, "Follow", anchored({0, 1}, {50, -196}, {400, 36}), "Follow the studio", palette::kBodySize, FontStyle::Bold,
        palette::kText, TextAnchor::MiddleLeft);
  // Each row ties a caption to the method its button calls, and the caption also serves as the
  // object's name. A new page needs just a row here, as far as the width allows.
  const std::pair<const char*, void (aboutUsScript::*)()> pages[] = {
      {"Facebook", &aboutUsScript::facebookButtonClicked},
      {"Twitter", &aboutUsScript::twitterButtonClicked},
      {"Google+", &aboutUsScript::gPlusButtonClicked},
      {"YouTube", &aboutUsScript::youtubeButtonClicked}};
  for (std::size_t i = 0; i < std::size(pages); ++i) {
    // A step of 202 puts the four buttons at 50, 252, 454 and 656; the last one ends at 846,
    // inside the 900 wide dialog.
    wideButton(p, pages[i].first, anchored({0, 1}, {50.0f + 202.0f * static_cast<float>(i), -240}, {190, 64}),
               pages[i].first, palette::kSecondary, palette::kText)
        .onClick.add(about, pages[i].second);
  }

  label(p, "Games", anchored({0, 1}, {50, -326}, {800, 36}), "More games from the studio", palette::kBodySize,
        FontStyle::Bold, palette::kText, TextAnchor::MiddleLeft);
  // The table's length sets how many game buttons are made, and the same index reads
  // about.gameLinks, so that container must have at least as many entries as this table.
  void (aboutUsScript::*games[])() = {&aboutUsScript::game1Clicked, &aboutUsScript::game2Clicked,
                                      &aboutUsScript::game3Clicked, &aboutUsScript::game4Clicked};
  for (std::size_t i = 0; i < std::size(games); ++i) {
    // The caption comes from the link itself, so a game whose link is empty still gets a readable
    // button, such as "Game 2" for the second.
    ui::createButton(p, "Game " + std::to_string(i + 1),
                     anchored({0, 1}, {50.0f + 202.0f * static_cast<float>(i), -370}, {194, 64}),
                     {.label = titleFromLink(about.gameLinks[i], static_cast<int>(i)),
                      .colour = palette::kPanelRaised,
                      .labelColour = palette::kText,
                      .fontSize = 19})
        .onClick.add(about, games[i]);
  }

  wideButton(p, "Studio Page", anchored({0.5f, 0}, {-170, 36}, {320, 74}), "All our games")
      .onClick.add(about, &aboutUsScript::moreButtonClicked);
  Button& opener =
      wideButton(p, "Rate With Stars", anchored({0.5f, 0}, {170, 36}, {320, 74}), "Rate Busline", palette::kSuccess);
  // The rating dialog is reached through a handle that is tested after the click sound, so the tap
  // is heard even when the dialog is gone.
  opener.onClick.add(about, [click, rating] {
    playClick(click);
    if (!rating) return;
    // Each opening starts with the stars, not with the thanks of the last rating.
    if (auto* rate = rating->getComponent<handleRateUs>()) {
      // The note is made with the rating's contents at its first opening, so before that this
      // handle is still empty and there is nothing to hide.
      if (rate->ThanksNote) rate->ThanksNote->setActive(false);
    }
    rating->setActive(true);
  });
}

// The about page and its script; its contents are built at its first opening.
aboutUsScript& buildAbout(MenuBuild& b) {
  MainMenuScript& m = b.script;
  const GameConfig& config = b.settings.config;
  Dialog dialog = createDialog(b.canvas, "aboutUsDialogue", {900, 560}, "About Busline");
  // The script lives on an object of its own under the menu, not on the dialog, so hiding the
  // dialog does not deactivate the object that has to open it again.
  GameObject& holder = b.scene.createObject("About", &m.transform());
  auto& about = holder.addComponent<aboutUsScript>();
  about.aboutUsDialogue = dialog.root;
  about.facebookLink = config.studioPages.facebook;
  about.twitterLink = config.studioPages.twitter;
  about.gPlusLink = config.studioPages.googlePlus;
  about.youtubeLink = config.studioPages.youtube;
  about.developerPageLink = config.studioPages.developerPage;
  // The copy stops at the shorter of the two lists. With two configured games the later links keep
  // their initial value, and any configured games beyond the page's slots are dropped.
  for (std::size_t i = 0; i < about.gameLinks.size() && i < config.studioGames.size(); ++i) {
    about.gameLinks[i] = config.studioGames[i];
  }
  // The about button is optional in the build data; without it the page is still built but gets no
  // opener here.
  if (b.aboutButton != nullptr) b.aboutButton->onClick.add(about, &aboutUsScript::aboutUsButtonClicked);
  return about;
}

// The exit prompt's text, the three promotion cards (each game's card shown first by one of them) and the buttons.
void buildExitPromptContents(GameObject& root, MenuArt& art, const std::vector<PromotedGame>& games) {
  // buildExitPrompt must have added the handler to the root first, as the buttons below are wired
  // to it.
  auto& exit = *root.getComponent<ExitDialogHandler>();
  Transform& p = *root.transform().find("Panel");
  label(p, "Text", anchored({0.5f, 1}, {0, -86}, {800, 36}),
        "Before you go, try another game from our studio:", palette::kBodySize, FontStyle::Regular,
        palette::kTextMuted);

  GameObject& promo = ui::createElement(p, "Cross Promotion", anchored({0.5f, 0.5f}, {0, 10}, {960, 200}));
  auto& cards = promo.addComponent<CrossPromoCards>();
  const std::array<glm::vec4, 3> colours{
      {{0.86f, 0.36f, 0.30f, 1}, {0.24f, 0.58f, 0.82f, 1}, {0.44f, 0.66f, 0.30f, 1}}};
  const std::array<const char*, 3> lines{{"Race the desert", "Sail the fjords", "Build a farm"}};
  std::array<CardPicture, 3> pictures;
  // Three pictures are made whatever the number of configured games. With two games the third card
  // is drawn as "Game 3" and its store page is left untouched; a fourth game is ignored.
  for (std::size_t g = 0; g < pictures.size(); ++g) {
    const std::string name = g < games.size() ? games[g].name : "Game " + std::to_string(g + 1);
    // The picture carries the key "1", "2" or "3" beside its sprite, while storePages counts from
    // 0: key "1" belongs to storePages[0].
    pictures[g] = {std::to_string(g + 1), art.promoCard(name, colours[g], lines[g])};
    if (g < games.size()) cards.storePages[g] = games[g].storePage;
  }
  // Each list is the previous one shifted by one, so at any shared index the three cards show
  // different pictures: index 1, for example, gives pictures 2, 3 and 1.
  cards.CardSourceImage1 = {pictures[0], pictures[1], pictures[2]};
  cards.CardSourceImage2 = {pictures[1], pictures[2], pictures[0]};
  cards.CardSourceImage3 = {pictures[2], pictures[0], pictures[1]};
  for (int i = 0; i < 3; ++i) {
    Image& card = ui::createImage(promo.transform(), "Card " + std::to_string(i + 1),
                                  anchored({0.5f, 0.5f}, {static_cast<float>(i - 1) * 330.0f, 0}, {310, 194}),
                                  pictures[static_cast<std::size_t>(i)].sprite);
    // The handler receives the tapped card's object, not a game number, because a card's place
    // does not say which picture it is showing.
    card.gameObject().addComponent<Button>().onClick.add(cards,
                                                         [&cards, object = Handle<GameObject>(card.gameObject())] {
                                                           if (object) cards.CrosPromoSpecificButton(*object);
                                                         });
    // CardImages follows the cards from left to right. Each starts with the first picture of its
    // own list, so card 2 begins with pictures[1].
    cards.CardImages.emplace_back(card);
  }

  // Quit is wired to ShowAd and Stay to ExitDialogue, which is easy to swap by mistake when going
  // by the method names alone.
  wideButton(p, "Quit", anchored({0.5f, 0}, {-170, 36}, {300, 84}), "Quit", palette::kDanger, palette::kText)
      .onClick.add(exit, &ExitDialogHandler::ShowAd);
  wideButton(p, "Stay", anchored({0.5f, 0}, {170, 36}, {300, 84}), "Keep driving")
      .onClick.add(exit, &ExitDialogHandler::ExitDialogue);
}

}  // namespace

// The order matters: the about page comes first so that the rating draws over it, and the page's
// builder is attached last because it needs the rating's handle.
void buildRateAndAbout(MenuBuild& b) {
  buildRateDialog(b);
  aboutUsScript& about = buildAbout(b);
  // Made after the page, so that it draws over it; the page's contents open it.
  GameObject& rating = buildStarRating(b);
  // All four captures are handles, since this runs at the first opening. If the page's script or
  // the menu is gone by then, nothing is built.
  about.aboutUsDialogue->addComponent<BuildOnOpen>(
      [about = Handle<aboutUsScript>(about), menu = Handle<MainMenuScript>(b.script),
       rating = Handle<GameObject>(rating), click = Handle<AudioSource>(b.click)](GameObject& root) {
        if (about && menu) buildAboutContents(root, *about, *menu, rating, click);
      });
}

void buildExitPrompt(MenuBuild& b) {
  MainMenuScript& m = b.script;
  Dialog dialog = createDialog(b.canvas, "ShowExitAd", {1000, 560}, "Leave Busline?");
  m.ShowExitAd = dialog.root;
  dialog.root.addComponent<ExitDialogHandler>();
  // The cards and buttons are made when the prompt first opens: most runs never open it.
  std::vector<PromotedGame> games = b.settings.config.promotedGames;
  // The games are moved into the callback, which therefore owns its copy of the list and does not
  // depend on the settings staying alive until the prompt opens.
  dialog.root.addComponent<BuildOnOpen>(
      [art = b.art, games = std::move(games)](GameObject& root) mutable { buildExitPromptContents(root, art, games); });
}

void buildLoadingOverlay(MenuBuild& b) {
  // There is no sprite, just a fully opaque colour stretched over the canvas, so nothing of the
  // menu shows through while a level loads.
  Image& overlay = ui::createImage(b.canvas, "loading", Placement::fill(), nullptr, {0.05f, 0.07f, 0.12f, 1.0f});
  Transform& o = overlay.transform();
  ui::createImage(o, "Bus", centred({0, 70}, {330, 210}),
                  b.art.busPicture({0.97f, 0.76f, 0.18f, 1}, {0.15f, 0.16f, 0.2f, 1}, false))
      .setRaycastTarget(false);
  label(o, "Text", centred({0, -80}, {800, 70}), "Loading the level...", palette::kTitleSize, FontStyle::Bold);
  label(o, "Tip", centred({0, -150}, {900, 40}), "Tip: stop fully inside a bay and wait for its gauge to fill.",
        palette::kBodySize, FontStyle::Regular, palette::kTextMuted);
  b.script.loading = overlay.gameObject();
  // The overlay is complete but inactive; showing it takes no more than activating the object
  // through the script's handle.
  overlay.gameObject().setActive(false);
}

}  // namespace bl::content::menu
