// The main-menu scene: registration, the chapters from the level data, the controller and its sounds, the canvas,
// the title screen with its header and the settings dialog. The other screens are built in their own files
// (MenuBuild.h).

#include "content/menu/MainMenuScene.h"

#include "content/levels/LevelData.h"
#include "content/menu/MenuBuild.h"
#include "content/menu/ShowroomTurntable.h"
#include "content/ui/GameIcons.h"
#include "content/ui/GameTheme.h"
#include "content/vehicles/VehicleCatalogue.h"
#include "menus/GhostSetting.h"
#include "menus/MainMenuScript.h"
#include "menus/NextAnim.h"
#include "menus/btnShine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Log.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiSystem.h"
#include "state/PlayerPrefTags.h"
#include "vehicle/RotateCar.h"

namespace bl::content {

using namespace menu;

namespace menu {

// Makes a child of the menu controller that carries one audio source. Without a clip library the
// source is still created, just with no clip, so callers can set its loop or pitch in either case.
AudioSource& MenuBuild::sound(std::string_view clip, float volume, const char* name) {
  GameObject& holder = scene.createObject(name, &script.transform());
  auto& source = holder.addComponent<AudioSource>();
  if (clips != nullptr) source.setClip(clips->clip(clip));
  source.setVolume(volume);
  return source;
}

void playClick(const Handle<AudioSource>& click) {
  // The flag is read at each click, so switching it takes effect from the next one. The handle is
  // tested because the source may be gone by then.
  if (PlayerPrefTags::isMusicOn && click) click->play();
}

// ---- the title screen

void buildTitleScreen(MenuBuild& b) {
  MainMenuScript& m = b.script;
  // The header: the game's name, shown with the title screen only.
  GameObject& header = ui::createElement(b.canvas, "menuLiveData", Placement::fill());
  // The header is a sibling of MainMenuScreen on the canvas, not its child, so the script needs a
  // handle of its own to it.
  m.menuLiveData = header;
  ui::Panel logo = ui::createPanel(header.transform(), "Logo", anchored({0, 1}, {36, -104}, {500, 150}));
  label(logo.root.transform(), "Name", anchored({0, 1}, {30, -14}, {440, 84}), "BUSLINE", 76, FontStyle::Bold,
        palette::kPrimary, TextAnchor::MiddleLeft);
  label(logo.root.transform(), "Tagline", anchored({0, 0}, {32, 14}, {440, 40}), "City bus missions",
        palette::kBodySize, FontStyle::Regular, palette::kTextMuted, TextAnchor::MiddleLeft);
  // Start of the intro chain: the logo's callback asks the relay for PlayAnim, the play button's
  // for CarSelectionAnim and the garage button's for RateAnim. The rate button passes no callback
  // and so ends the chain. The relay is captured as a handle and tested, since the callback runs
  // after this build is over.
  addIntro(logo.root, true, [relay = Handle<NextAnim>(b.relay)] {
    if (relay) relay->PlayAnim();
  });

  GameObject& screen = ui::createElement(b.canvas, "MainMenuScreen", Placement::fill());
  m.MainMenuScreen = screen;
  Transform& s = screen.transform();

  Button& play = ui::createButton(s, "PlayButton", anchored({0, 0.5f}, {40, 10}, {400, 104}),
                                  {.label = "PLAY", .fontSize = 44, .icon = gameIcon(s, Icon::Play)});
  play.onClick.add(m, &MainMenuScript::PlayButtonClicked);
  m.PlayButton = play.gameObject();
  // A gleam that crosses the button every few seconds.
  if (Transform* face = play.transform().find("Face")) {
    // The gleam starts and ends well outside the button, so the mask is what keeps it from showing
    // over the rest of the screen.
    face->gameObject().addComponent<RectMask>();
    Image& gleam = ui::createImage(*face, "Shine", anchored({0.5f, 0.5f}, {-300, 0}, {56, 140}), nullptr,
                                   {1.0f, 1.0f, 1.0f, 0.28f});
    // The gleam lies over the button's face and must not catch presses meant for the button.
    gleam.setRaycastTarget(false);
    gleam.transform().setLocalEulerAngles({0, 0, -20});
    auto& shine = gleam.gameObject().addComponent<btnShine>();
    // The run from -300 to 1100 covers 1400 units, while the button is 400 wide and the gleam is
    // anchored at its centre. It is in view only between about -200 and 200; the masked rest of
    // the run makes the pause between two gleams.
    shine.isX = true;
    shine.startX = -300.0f;
    shine.endX = 1100.0f;
    shine.duration = 3.5f;
  }
  addIntro(play.gameObject(), false, [relay = Handle<NextAnim>(b.relay)] {
    if (relay) relay->CarSelectionAnim();
  });

  Button& garage = ui::createButton(
      s, "carselection", anchored({0, 0.5f}, {40, -110}, {400, 84}),
      {.label = "GARAGE", .colour = palette::kSecondary, .labelColour = palette::kText, .fontSize = 34});
  garage.onClick.add(m, &MainMenuScript::GarageButtonClicked);
  addIntro(garage.gameObject(), false, [relay = Handle<NextAnim>(b.relay)] {
    if (relay) relay->RateAnim();
  });

  // The small round buttons along the bottom: settings, daily rewards, rate, more games, about.
  const glm::vec2 corner{0, 0};
  Button& settings =
      captionedButton(s, "SettingButton", corner, {40, 24}, Icon::Settings, "Settings", palette::kPanelRaised);
  settings.onClick.add(m, &MainMenuScript::SettingButtonClicked);
  // The script gets the button's parent, not the button itself, so what it does to SettingButton
  // covers the whole captioned element. The rate button's name and intro are put on its parent in
  // the same way.
  m.SettingButton = settings.transform().parent()->gameObject();
  Button& daily = captionedButton(s, "DailyButton", corner, {190, 24}, Icon::Coin, "Daily", palette::kWarning);
  // No click is wired here. The pointer goes into the shared build state for the builders that run
  // after this one.
  b.dailyButton = &daily;
  Button& rate = captionedButton(s, "RateUs", corner, {340, 24}, Icon::Star, "Rate us", palette::kPrimary);
  rate.onClick.add(m, &MainMenuScript::RateDialogueActive);
  rate.transform().parent()->gameObject().setName("rate");
  addIntro(rate.transform().parent()->gameObject(), false);
  Button& more = captionedButton(s, "MoreButton", corner, {490, 24}, Icon::Play, "More games", palette::kSuccess);
  more.onClick.add(m, &MainMenuScript::moreButtonClicked);
  Button& about = captionedButton(s, "AboutButton", corner, {640, 24}, Icon::Music, "About", palette::kSecondary);
  about.onClick.add(m, &MainMenuScript::aboutUsButtonClicked);
  // The about button shows a letter rather than an icon.
  if (Transform* icon = about.transform().find("Icon")) icon->gameObject().setActive(false);
  label(about.transform(), "Letter", Placement::fill(), "i", 48, FontStyle::Bold);
  b.aboutButton = &about;

  Button& privacy = ui::createButton(s, "PrivacyButton", anchored({1, 0}, {-30, 24}, {230, 52}),
                                     {.label = "Privacy policy",
                                      .colour = palette::kPanel,
                                      .labelColour = palette::kTextMuted,
                                      .fontSize = palette::kSmallSize});
  privacy.onClick.add(m, &MainMenuScript::privacyLink);
}

// The balance, on every screen: a coin and the cash in the player's number format.
void buildBalance(MenuBuild& b) {
  // A corner radius of 35 is half the height of 70, which gives the pill fully round ends; change
  // the two together.
  ui::Panel pill = ui::createPanel(b.canvas, "Balance", anchored({1, 1}, {-30, -28}, {280, 70}),
                                   {.colour = palette::kPanel, .cornerRadius = 35});
  createIcon(pill.root.transform(), "Coin", anchored({0, 0.5f}, {14, 0}, {50, 50}), Icon::Coin, palette::kPrimary);
  // The "0" is only the starting text; the script holds the label as XPText.
  b.script.XPText = label(pill.root.transform(), "XPText", anchored({1, 0.5f}, {-24, 0}, {190, 56}), "0", 36,
                          FontStyle::Bold, palette::kText, TextAnchor::MiddleRight);
}

// ---- the settings dialog

void buildSettingsDialog(MenuBuild& b) {
  MainMenuScript& m = b.script;
  Dialog dialog = createDialog(b.canvas, "SettingDialogue", {760, 630}, "Settings");
  m.SettingDialogue = dialog.root;
  Transform& p = dialog.panel.transform();
  // The dialog's root is captured as a handle and tested at the click, so a destroyed dialog is
  // not hidden through a stale reference.
  closeButton(p).onClick.add(m, [&m, root = Handle<GameObject>(dialog.root)] {
    if (root) m.HideDialogue(*root);
  });

  // One caption on the left of the panel, its text serving as the object's name too. y counts down
  // from the panel's top edge, and the control on the right is given the same y, so both must move
  // together.
  auto row = [&](const char* text, float y) {
    label(p, text, anchored({0, 1}, {50, y}, {300, 60}), text, 30, FontStyle::Bold, palette::kText,
          TextAnchor::MiddleLeft);
  };
  // "Music" switches the background music and "Sound effects" the clicks; the game's two flags are named the other
  // way round (Sound, Music), so the rows say what the player hears.
  row("Music", -96);
  Toggle musicToggle = createToggle(p, "SoundToggle", anchored({1, 1}, {-50, -96}, {200, 60}));
  // The callback and the on and off objects below belong to one flag. Rewiring a row means
  // changing all three, or the toggle would show one flag while switching the other.
  musicToggle.button.onClick.add(m, &MainMenuScript::SoundFunction);
  m.soundOn = musicToggle.on;
  m.soundOff = musicToggle.off;
  row("Sound effects", -164);
  Toggle effectsToggle = createToggle(p, "MusicToggle", anchored({1, 1}, {-50, -164}, {200, 60}));
  effectsToggle.button.onClick.add(m, &MainMenuScript::musicFunction);
  m.musicOn = effectsToggle.on;
  m.musicOff = effectsToggle.off;

  row("Graphics", -232);
  const RenderWorld* world = RenderWorld::of(b.scene.engine());
  // Without a render world there is no level to ask, so the tick falls on the default one.
  const int current = world != nullptr ? world->qualityLevel() : static_cast<int>(kDefaultQualityLevel);
  const char* names[] = {"Low", "Medium", "High"};
  // The index is at once the name's place, the value given to setQualitySettings_Manually and the
  // tick's place in qualitySettingTick, so the three must keep one order. The buttons start at x
  // 260, 420 and 580; with a width of 150 that leaves gaps of 10, and the last ends at 730 inside
  // the 760 panel.
  for (int level = 0; level < 3; ++level) {
    Button& choice = ui::createButton(
        p, std::string(names[level]) + " Quality",
        anchored({0, 1}, {260.0f + 160.0f * static_cast<float>(level), -232}, {150, 60}),
        {.label = names[level], .colour = palette::kPanelRaised, .labelColour = palette::kText, .fontSize = 26});
    // The level is captured by value, because the loop variable is gone when the click comes.
    choice.onClick.add(m, [&m, level] { m.setQualitySettings_Manually(level); });
    // The tick: a green badge at the button's corner.
    Image& tick =
        ui::createImage(choice.transform(), "Tick", anchored({1, 1}, {12, 12}, {38, 38}),
                        b.scene.engine().services().require<UiSystem>().sprites().circle(), palette::kSuccess);
    // The badge overlaps the button's corner, so it must let presses through.
    tick.setRaycastTarget(false);
    createIcon(tick.transform(), "Check", Placement::fill(7), Icon::Check, palette::kText);
    // This sets only the state at build time; the handles stored next let the script move the tick
    // later.
    tick.gameObject().setActive(level == current);
    m.qualitySettingTick.emplace_back(tick.gameObject());
  }
  // The control settings start at -300 and the ghost row follows at -452, so they have 152 units
  // of height. Taller contents would need the ghost row moved down and the panel enlarged.
  buildControlSettings(b, p, -300);

  row("Best-run ghost", -452);
  Toggle ghostToggle = createToggle(p, "GhostToggle", anchored({1, 1}, {-50, -452}, {200, 60}));
  // This toggle is run by its own component on the button, not by MainMenuScript, so the on and
  // off objects go to that component.
  auto& ghost = ghostToggle.button.gameObject().addComponent<GhostSetting>();
  ghost.on = ghostToggle.on;
  ghost.off = ghostToggle.off;
  ghostToggle.button.onClick.add(ghost, &GhostSetting::ToggleGhost);
}

}  // namespace menu

// ---- chapters

std::vector<MenuChapter> menuChaptersFrom(const std::filesystem::path& assetsDir) {
  // Keeps just the name and the level objectives of each chapter. The list returned is never
  // empty, whatever the load gives.
  std::vector<MenuChapter> chapters;
  auto loaded = loadChapters(assetsDir);
  if (loaded) {
    for (const ChapterData& data : loaded.value()) {
      MenuChapter chapter{.name = data.environment.name, .objectives = {}};
      for (const LevelData& level : data.levels) chapter.objectives.push_back(level.objective);
      chapters.push_back(std::move(chapter));
    }
  } else {
    // The counts in this message describe the fallback built below and must change with it.
    log::warn("main menu: {}; two chapters of ten levels are listed", loaded.error());
  }
  // Tested apart from the load error, so a load that succeeds with no chapters gets the fallback
  // as well. It consists of "Chapter 1" and "Chapter 2", each with ten empty objectives, so the
  // level count is right although there is no text.
  if (chapters.empty()) {
    for (int c = 0; c < 2; ++c) {
      chapters.push_back({.name = "Chapter " + std::to_string(c + 1), .objectives = std::vector<std::string>(10)});
    }
  }
  return chapters;
}

// ---- the scene

Status buildMainMenuScene(Scene& scene, const MainMenuSceneSettings& settings) {
  useGameTheme(scene.engine());
  Engine& engine = scene.engine();
  UiSystem* ui = engine.services().get<UiSystem>();
  // Checked before any object is created, so a failed build leaves no half-made menu behind. The
  // settings dialog later requires the same service without a check of its own.
  if (ui == nullptr) return fail("main menu: the UI system is missing");

  // The world comes before the controller, because the script and the turntables are given its
  // objects below.
  MenuWorld world = buildMenuWorld(scene);

  GameObject& controller = scene.createObject("MainMenu Controller");
  auto& script = controller.addComponent<MainMenuScript>();
  auto& relay = controller.addComponent<NextAnim>();
  script.privacyPolicyLink = settings.config.privacyPolicyLink;
  script.vehiclestuff = *world.vehiclestuff;
  script.buses = *world.buses;
  for (GameObject* record : world.states) script.states.emplace_back(record);
  auto& turntables = controller.addComponent<ShowroomTurntable>();
  turntables.menu = &script;
  for (RotateCar* table : world.turntables) turntables.tables.emplace_back(table);
  // Prices are added in catalogue order, so a price's index is its vehicle's place in
  // vehicleCatalogue().
  for (const CatalogueVehicle& vehicle : vehicleCatalogue()) script.cost.push_back(vehicle.price);

  // May be null, in which case the menu is built with silent sources.
  const ClipLibrary* clips = engine.services().get<ClipLibrary>();
  MenuArt art(ui->sprites(), ui->fonts());
  GameObject& canvas = ui::createCanvas(scene, "Menu UI");

  // The sounds: the click, the slide, and the looping menu track.
  AudioSource* click = nullptr;
  {
    // Made by hand and not through MenuBuild::sound, because the MenuBuild below needs the click
    // source for its own construction.
    GameObject& holder = scene.createObject("Click Sound", &controller.transform());
    click = &holder.addComponent<AudioSource>();
    if (clips != nullptr) click->setClip(clips->clip(ClipLibrary::kButtonClick));
    click->setVolume(0.8f);
  }
  // The build state lives only until this function returns. Callbacks that run later must capture
  // the script or handles, as the ones above do, and never b itself.
  MenuBuild b{scene, canvas.transform(), script, relay, art, clips, settings, world, *click};
  script.buttonClickSound = click;
  AudioSource& music = b.sound(ClipLibrary::kMenuMusic, 0.3f, "Menu Music");
  music.loop = true;
  script.MMSound = music;
  AudioSource& scroll = b.sound(ClipLibrary::kAirBrake, 0.35f, "ScrollSound");
  // The slide sound has no clip of its own: it is the air brake clip at a raised pitch.
  scroll.setPitch(1.6f);
  script.scrollSound = scroll;

  // The title screen goes first because it fills in dailyButton and aboutButton; a builder that
  // reads them from b has to come after it.
  buildTitleScreen(b);
  buildSelectionScreens(b);
  buildGarageScreen(b);
  buildBalance(b);
  buildSettingsDialog(b);
  buildRateAndAbout(b);
  buildDailyRewards(b);
  buildExitPrompt(b);
  buildLoadingOverlay(b);
  return {};
}

void registerMainMenuScene(Engine& engine, MainMenuSceneSettings settings) {
  // Chapters given by the caller are kept; only an empty list is filled from the level files. This
  // happens once, at registration, so opening the menu again does not read the files again.
  if (settings.chapters.empty()) settings.chapters = menuChaptersFrom(settings.assetsDir);
  // The builder owns its settings, moved into the lambda, so they outlive this call and each build
  // of the scene sees the same chapters.
  engine.scenes().registerScene(
      {std::string(kMainMenuSceneName), kMainMenuBuildIndex,
       [settings = std::move(settings)](Scene& scene) { return buildMainMenuScene(scene, settings); }});
}

}  // namespace bl::content
