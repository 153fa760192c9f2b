// Chapter selection and the level lists: one card per chapter, and per chapter a scrolling row of ten level cards
// (locked until the chapter's unlock count reaches them), with the level-unlock video under the row.

#include "content/menu/MenuBuild.h"
#include "content/ui/GameIcons.h"
#include "menus/ChapterProgress.h"
#include "menus/ChapterTitle.h"
#include "menus/LevelCardStars.h"
#include "menus/MainMenuScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"

namespace bl::content::menu {

namespace {

// The card's width also enters the content's width, the position of each card and the list's
// starting offset, so those follow when it changes.
constexpr float kCardWidth = 500.0f;
constexpr float kCardHeight = 300.0f;
constexpr float kCardPitch = MainMenuScript::kLevelCardWidth;  // 550: the list scrolls by this per level
// This space is left at both ends of the row, before the first card and after the last.
constexpr float kListPadding = 500.0f;
constexpr float kViewportHeight = 340.0f;
// The list's content sits 110 below the viewport's pivot (MainMenuScript::kLevelListY), so the pivot is raised by as
// much and the cards run through the middle of the viewport.
constexpr float kViewportPivotY = 0.5f - MainMenuScript::kLevelListY / kViewportHeight;

// The colours are picked by chapter index modulo 4, so a fifth chapter takes the first colour
// again.
const std::array<glm::vec4, 4> kChapterColours{
    {{0.29f, 0.55f, 0.88f, 1}, {0.33f, 0.62f, 0.38f, 1}, {0.85f, 0.50f, 0.28f, 1}, {0.55f, 0.42f, 0.78f, 1}}};

// The UI system is a required service here, so it has to be registered before any of these screens
// are built.
SpriteLibrary& sprites(Scene& scene) { return scene.engine().services().require<UiSystem>().sprites(); }

Image& roundedImage(Transform& parent, const char* name, const Placement& placement, Scene& scene,
                    const glm::vec4& colour, int radius = palette::kCornerRadius) {
  Image& image = ui::createImage(parent, name, placement, sprites(scene).roundedRect(radius), colour);
  // Sliced drawing stretches the middle of the sprite and keeps its corners, so one small rounded
  // sprite serves cards, locks and tags of different sizes.
  image.setType(ImageType::Sliced);
  return image;
}

// Calms the street behind a screen of cards, so that titles and hints read on any part of it.
void dimBackdrop(Transform& screen) {
  // This has to be made before the rest of the screen, because later siblings draw over earlier
  // ones. It takes no taps, so it does not block what lies behind it.
  ui::createImage(screen, "Backdrop", Placement::fill(), nullptr, {0.04f, 0.05f, 0.09f, 0.45f}).setRaycastTarget(false);
}

void backButton(MenuBuild& b, Transform& screen, const char* name) {
  // Both screens send their back button to the same method without saying which one was left, so
  // the script has to work that out from its own state.
  roundButton(screen, name, anchored({0, 1}, {32, -28}, {84, 84}), Icon::ArrowLeft, palette::kPanelRaised)
      .onClick.add(b.script, &MainMenuScript::BackButtonClicked);
}

// A small skyline across the top of a chapter card.
void skyline(Transform& card, Scene& scene, const glm::vec4& colour, int seed) {
  // The strip is 64 narrower than the card, 436 wide. Mixing the chapter's colour down to 55 per
  // cent and adding 0.35 makes a paler sky than the blocks in front of it.
  GameObject& strip = roundedImage(card, "Art", anchored({0.5f, 1}, {0, -12}, {kCardWidth - 64, 140}), scene,
                                   glm::vec4(glm::vec3(colour) * 0.55f + 0.35f, 1.0f))
                          .gameObject();
  strip.getComponent<Image>()->setRaycastTarget(false);
  // Nine blocks of 38 at a step of 44 run from 14 to 404, which stays inside the 436 wide strip.
  for (int i = 0; i < 9; ++i) {
    // The heights look random but are the same in every run: they vary from 40 to 109, below the
    // strip's 140. With seed 0 the first three are 40, 77 and 44; seed 1 starts with 59.
    const float height = 40.0f + static_cast<float>((i * 37 + seed * 19) % 70);
    ui::createImage(strip.transform(), "Block",
                    anchored({0, 0}, {14.0f + static_cast<float>(i) * 44.0f, 0}, {38, height}), nullptr,
                    glm::vec4(glm::vec3(colour) * 0.75f, 1.0f))
        .setRaycastTarget(false);
  }
  // The anchors span the strip's full width, so the zero in the size means no extra width. Made
  // after the blocks, the road covers their lowest 14 units.
  ui::createImage(strip.transform(), "Road",
                  {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {0, 14}}, nullptr,
                  {0.18f, 0.19f, 0.22f, 1})
      .setRaycastTarget(false);
}

void buildChapterSelection(MenuBuild& b) {
  MainMenuScript& m = b.script;
  GameObject& screen = ui::createElement(b.canvas, "ChappterSelection", Placement::fill());
  m.ChappterSelection = screen;
  Transform& s = screen.transform();
  dimBackdrop(s);
  backButton(b, s, "ChapterBack");
  label(s, "Title", anchored({0.5f, 1}, {0, -110}, {800, 70}), "Choose a chapter", palette::kTitleSize,
        FontStyle::Bold);

  const auto& chapters = b.settings.chapters;
  const float count = static_cast<float>(chapters.size());
  for (std::size_t c = 0; c < chapters.size(); ++c) {
    const glm::vec4 colour = kChapterColours[c % kChapterColours.size()];
    // The cards are spread evenly around the middle, 560 apart: two chapters stand at -280 and
    // 280, three at -560, 0 and 560.
    const float x = (static_cast<float>(c) - (count - 1.0f) * 0.5f) * (kCardWidth + 60.0f);
    Image& face = roundedImage(s, "Chapter", centred({x, -40}, {kCardWidth, 380}), b.scene, palette::kPanelRaised);
    // Object names count chapters from 0 while the card's caption counts from 1, so "Chapter 0" is
    // the card that reads "CHAPTER 1".
    face.gameObject().setName("Chapter " + std::to_string(c));
    auto& button = face.gameObject().addComponent<Button>();
    const int chapter = static_cast<int>(c);
    // The index is copied into the callback, so each card keeps its own chapter after the loop has
    // moved on.
    button.onClick.add(m, [&m, chapter] { m.SelectChapter(chapter); });
    Transform& card = face.transform();
    skyline(card, b.scene, colour, chapter);
    label(card, "Number", anchored({0, 0}, {32, 150}, {400, 36}), "CHAPTER " + std::to_string(c + 1),
          palette::kSmallSize, FontStyle::Bold, palette::kTextMuted, TextAnchor::MiddleLeft);
    label(card, "Name", anchored({0, 0}, {32, 96}, {440, 56}), chapters[c].name, 40, FontStyle::Bold, palette::kText,
          TextAnchor::MiddleLeft);
    // The component is told its chapter, the number of levels and the two labels to write to. Both
    // labels are made empty, as their text depends on the player's progress.
    auto& progress = face.gameObject().addComponent<ChapterProgress>();
    progress.chapter = chapter;
    progress.levels = static_cast<int>(chapters[c].objectives.size());
    progress.label = label(card, "Progress", anchored({0, 0}, {32, 40}, {300, 40}), "", palette::kBodySize,
                           FontStyle::Regular, palette::kPrimary, TextAnchor::MiddleLeft);
    createIcon(card, "Stars Icon", anchored({1, 0}, {-136, 42}, {36, 36}), Icon::Star, palette::kPrimary);
    progress.starsLabel = label(card, "Stars", anchored({1, 0}, {-28, 40}, {104, 40}), "", palette::kBodySize,
                                FontStyle::Bold, palette::kText, TextAnchor::MiddleRight);
  }
  screen.setActive(false);
}

// One level card: the card is the button, its first child the lock laid over it (hidden once unlocked).
// The level's best stars in the card's top-right corner: three dim slots with the lit stars over them.
void cardStars(Transform& card, int chapter, int level) {
  GameObject& row = ui::createElement(card, "Stars", anchored({1, 1}, {-22, -22}, {174, 54}));
  // The component sits on the card itself, while the row of stars is a child it holds separately,
  // so the row can be hidden without touching the component.
  auto& stars = card.gameObject().addComponent<LevelCardStars>();
  stars.chapter = chapter;
  stars.level = level;
  stars.row = row;
  for (int i = 0; i < 3; ++i) {
    Image& slot = createIcon(row.transform(), "Slot " + std::to_string(i + 1),
                             anchored({0, 0.5f}, {static_cast<float>(i) * 60.0f, 0}, {54, 54}), Icon::Star,
                             {0.03f, 0.04f, 0.08f, 0.5f});
    // Each lit star is a child that fills its dim slot, so switching it off uncovers the slot. The
    // list runs from left to right, with lit[0] the leftmost.
    stars.lit.emplace_back(
        createIcon(slot.transform(), "Star", Placement::fill(), Icon::Star, palette::kPrimary).gameObject());
  }
}

void levelCard(MenuBuild& b, Transform& buttons, int chapter, int level, const std::string& objective) {
  MainMenuScript& m = b.script;
  // Levels count from 1 and x is the card's centre: level 1 lies at 500 + 250 = 750, level 2 at
  // 1300 and level 10 at 5700.
  const float x = kListPadding + 0.5f * kCardWidth + kCardPitch * static_cast<float>(level - 1);
  Image& face = roundedImage(buttons, "Level",
                             {.anchorMin = {0, 0.5f},
                              .anchorMax = {0, 0.5f},
                              .pivot = {0.5f, 0.5f},
                              .position = {x, 0},
                              .size = {kCardWidth, kCardHeight}},
                             b.scene, palette::kPanelRaised);
  face.gameObject().setName("Level " + std::to_string(level));
  auto& button = face.gameObject().addComponent<Button>();
  // A card starts locked in both senses, with its button not interactable and the lock showing.
  // Unlocking has to change both.
  button.setInteractable(false);
  button.onClick.add(m, [&m, level] { m.LevelButtonClicked(level); });
  Transform& card = face.transform();

  // The lock must stay the first child made here, so nothing may be created on the card before it.
  // The captions and stars come later and draw over its shade, which keeps them readable on a
  // locked card.
  Image& lock = roundedImage(card, "Lock", Placement::fill(), b.scene, {0.03f, 0.04f, 0.08f, 0.6f});
  lock.setRaycastTarget(false);
  createIcon(lock.transform(), "Padlock", anchored({1, 0.5f}, {-40, 16}, {110, 110}), Icon::Lock, palette::kText);
  // Level 1 has no level before it to name, so its hint is simply "Locked"; level 4 reads "Finish
  // level 3 to unlock".
  label(lock.transform(), "Hint", anchored({1, 0}, {-20, 16}, {200, 60}),
        level > 1 ? "Finish level " + std::to_string(level - 1) + " to unlock" : "Locked", palette::kSmallSize,
        FontStyle::Regular, palette::kTextMuted, TextAnchor::MiddleCenter);

  label(card, "Caption", anchored({0, 1}, {30, -16}, {200, 30}), "LEVEL", palette::kSmallSize, FontStyle::Bold,
        palette::kTextMuted, TextAnchor::MiddleLeft);
  label(card, "Number", anchored({0, 1}, {26, -42}, {200, 96}), std::to_string(level), 84, FontStyle::Bold,
        palette::kPrimary, TextAnchor::MiddleLeft);
  // The objective keeps to the left, clear of the lock on the right of a locked card.
  label(card, "Objective", anchored({0, 1}, {30, -146}, {300, 100}), objective, palette::kSmallSize, FontStyle::Regular,
        palette::kText, TextAnchor::UpperLeft);
  // The tag depends on the level number alone, so the same levels carry it in every chapter.
  if (MainMenuScript::isTruckLevel(level)) {
    Image& tag = roundedImage(card, "Buses Only", anchored({0, 0}, {26, 18}, {190, 38}), b.scene, palette::kWarning,
                              palette::kSmallCornerRadius);
    tag.setRaycastTarget(false);
    label(tag.transform(), "Label", Placement::fill(), "Buses only", palette::kSmallSize, FontStyle::Bold,
          palette::kTextDark);
  }
  cardStars(card, chapter, level);
}

// All chapters share one scroll area. Their lists lie on top of each other in the same content, so
// no more than one should be active at a time.
void buildLevelSelection(MenuBuild& b) {
  MainMenuScript& m = b.script;
  GameObject& screen = ui::createElement(b.canvas, "LSSScreen", Placement::fill());
  m.LSSScreen = screen;
  Transform& s = screen.transform();
  dimBackdrop(s);
  backButton(b, s, "LevelBack");
  auto& title = screen.addComponent<ChapterTitle>();
  title.label = label(s, "Title", anchored({0.5f, 1}, {0, -100}, {900, 64}), "", palette::kTitleSize, FontStyle::Bold);
  // One title is added per chapter in the settings' order, so the chapter's index also selects its
  // title.
  for (const MenuChapter& chapter : b.settings.chapters) title.titles.push_back(chapter.name + ": choose a level");
  label(s, "Hint", anchored({0.5f, 1}, {0, -162}, {900, 36}), "Swipe the cards, turn the wheel or use the arrow keys",
        palette::kBodySize, FontStyle::Regular, palette::kTextMuted);

  // The longest chapter sets the scroll range for all. Starting from 1 keeps the width and the
  // number of snap points valid when there are no chapters or no levels.
  const int maxLevels = [&] {
    std::size_t most = 1;
    for (const MenuChapter& chapter : b.settings.chapters) most = std::max(most, chapter.objectives.size());
    return static_cast<int>(most);
  }();
  // With ten levels this is 1000 + 4950 + 500 = 6450: the padding at both ends, nine steps and one
  // card.
  const float contentWidth = 2.0f * kListPadding + kCardPitch * static_cast<float>(maxLevels - 1) + kCardWidth;

  GameObject& viewport = ui::createElement(s, "Level Scroll",
                                           {.anchorMin = {0, 0.5f},
                                            .anchorMax = {1, 0.5f},
                                            .pivot = {0.5f, kViewportPivotY},
                                            .position = {0, 90},
                                            .size = {0, kViewportHeight}});
  // The mask cuts off the cards that reach past the viewport, since the content is far wider than
  // the screen.
  viewport.addComponent<RectMask>();
  // A clear image over the viewport catches drags between the cards too.
  ui::createImage(viewport.transform(), "Drag Area", Placement::fill(), nullptr, glm::vec4(0.0f));
  auto& scroll = viewport.addComponent<ScrollRect>();
  // The content is made after the drag area and so lies above it: taps reach the cards first, and
  // the area gets what falls between them.
  GameObject& content = ui::createElement(viewport.transform(), "RectPos_Parent",
                                          {.anchorMin = {0.5f, 0.5f},
                                           .anchorMax = {0.5f, 0.5f},
                                           .pivot = {0, 0.5f},
                                           .size = {contentWidth, kViewportHeight}});
  // The content's pivot is its left edge, so placing it at -750 brings level 1's centre, 750
  // further in, to the middle of the viewport. This must happen before setSnap, which reads the
  // position as its first rest point; level 3 then rests at -1850.
  content.transform().setLocalPosition({-kListPadding - 0.5f * kCardWidth, MainMenuScript::kLevelListY, 0});
  scroll.setContent(content.getComponent<RectTransform>());
  scroll.setHorizontal(true);
  scroll.setVertical(false);
  // Level 1's card centred is the first rest point; the wheel and the arrow keys step a card at a time.
  scroll.setSnap(kCardPitch, content.getComponent<RectTransform>()->anchoredPosition().x, maxLevels);
  scroll.setArrowKeys(true);
  // The script holds the same rectangle that the scroll area moves, so both act on one position.
  m.RectPos_Parent = content.getComponent<RectTransform>();

  for (std::size_t c = 0; c < b.settings.chapters.size(); ++c) {
    GameObject& list =
        ui::createElement(content.transform(), "Chapter " + std::to_string(c) + " Levels", Placement::fill());
    GameObject& frame = ui::createElement(list.transform(), "Frame", Placement::fill());
    // The cards are direct children of this object in level order, so the child at index i is
    // level i + 1. Other children added here would shift that.
    GameObject& buttons = ui::createElement(frame.transform(), "Buttons", Placement::fill());
    const auto& objectives = b.settings.chapters[c].objectives;
    for (std::size_t i = 0; i < objectives.size(); ++i) {
      levelCard(b, buttons.transform(), static_cast<int>(c), static_cast<int>(i + 1), objectives[i]);
    }
    // Each list is finished and hidden before the script gets it. The lists are added in the
    // settings' order, so m.chapters[c] belongs to chapter c, the same index the chapter cards
    // pass to SelectChapter.
    list.setActive(false);
    m.chapters.emplace_back(list);
  }

  // The button is a child of the screen rather than of the content, so it stays in place while the
  // cards scroll.
  Button& video = ui::createButton(s, "Unlock Video", anchored({0.5f, 0}, {0, 40}, {560, 76}),
                                   {.label = "Unlock a level: watch a video",
                                    .colour = palette::kSuccess,
                                    .labelColour = palette::kTextDark,
                                    .fontSize = palette::kBodySize,
                                    .icon = gameIcon(s, Icon::Play)});
  video.onClick.add(m, &MainMenuScript::WatchVideoButtonForLevel);
  screen.setActive(false);
}

}  // namespace

// The two screens do not depend on each other's objects; they are linked through the handles and
// callbacks each gives the shared script.
void buildSelectionScreens(MenuBuild& b) {
  buildChapterSelection(b);
  buildLevelSelection(b);
}

}  // namespace bl::content::menu
