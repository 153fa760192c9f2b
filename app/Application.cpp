#include "app/Application.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "app/DataDir.h"
#include "content/demo/UiDemoScene.h"
#include "content/gameplay/GameplayScene.h"
#include "content/levels/LevelData.h"
#include "content/menu/MainMenuScene.h"
#include "content/startup/StartupServices.h"
#include "platform/core/Log.h"
#include "state/GameConstant.h"

namespace bl::app {

namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

// Set by SIGINT / SIGTERM so that the loop ends cleanly and the store commits.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void onStopSignal(int) { gStopSignal = 1; }

// A scene build is one long call; it asks this between its pieces, so a signal during a load ends the run too.
bool stopSignalled() { return gStopSignal != 0; }

// Commits the store's dirty keys at the end of every frame (deferred ones only along with others) and every key
// when the game pauses.
class StoreCommitter final : public EngineSystem {
 public:
  explicit StoreCommitter(Store& store) : store_(store) {}
  void onFrameEnd(Engine&) override { (void)store_.commitFrame(); }  // a failure is logged by the store and retried
  void onPause(Engine&) override { (void)store_.commit(); }

 private:
  Store& store_;
};

// The gameplay scene's build index, after start-up (0) and the main menu (1).
constexpr int kGameplayBuildIndex = 2;

std::filesystem::path assetsDirOf(const AppOptions& options) {
  return options.assetsDir.empty() ? std::filesystem::path(BUSLINE_SOURCE_ASSETS) : options.assetsDir;
}

content::StartupOptions startupOptionsOf(const AppOptions& options) {
  content::StartupOptions startup{.dataDir = options.dataDir,
                                  .assetsDir = options.assetsDir,
                                  .analytics = options.analytics,
                                  .consent = options.consent,
                                  .skipSplash = options.skipSplash};
  if (auto ads = adServiceSettingsFor(options.ads)) {
    startup.ads = std::move(ads).value();
  } else {
    log::error("{}; the test adverts are ready", ads.error());
  }
  if (!options.testAdvert.empty()) {
    if (auto advert = content::testAdvertFor(options.testAdvert)) {
      startup.testAdvert = advert.value();
    } else {
      log::error("{}", advert.error());
    }
  }
  return startup;
}

}  // namespace

Result<std::unique_ptr<Application>> Application::create(const AppOptions& options) {
  if (!options.replay.empty()) {
    auto replay = content::readReplayFile(options.replay.string());
    if (!replay) return fail(replay.error());
    if (Status fits = content::ReplayPlayer::check(replay.value(), assetsDirOf(options), options.replay.string());
        !fits) {
      return fail(fits.error());
    }
    // What the run writes beside the store (the analytics log) goes to a folder of its own, gone at exit: a replay
    // leaves the player's data folder as it was.
    std::string scratch = (std::filesystem::temp_directory_path() / "busline-replay-XXXXXX").string();
    if (mkdtemp(scratch.data()) == nullptr) return fail("cannot make a scratch folder for the replay in /tmp");
    AppOptions replaying = options;
    replaying.dataDir = scratch;
    auto app = std::unique_ptr<Application>(new Application(replaying, DataDirLock(), std::move(replay).value()));
    app->scratchDir_ = scratch;
    return app;
  }
  if (Status dir = checkDataDir(options.dataDir); !dir) return fail(dir.error());
  auto lock = DataDirLock::acquire(options.dataDir);
  if (!lock) return fail(lock.error());
  return std::unique_ptr<Application>(new Application(options, std::move(lock).value(), std::nullopt));
}

Application::Application(AppOptions options, DataDirLock lock, std::optional<content::Replay> replay)
    : options_(std::move(options)), lock_(std::move(lock)), summary_(std::cout) {
  log::setLevel(options_.logLevel);
  store_ = replay ? Store::inMemory() : Store::open(options_.dataDir);
  storeCommitter_ = std::make_unique<StoreCommitter>(*store_);
  engine_ = std::make_unique<Engine>(EngineSettings{.seed = replay ? replay->seed : options_.seed});
  engine_->services().provide<Store>(store_.get());
  systems_ = std::make_unique<GameSystems>(*engine_, *store_, options_.headless);
  startup_ = std::make_unique<content::StartupServices>(*engine_, startupOptionsOf(options_));
  engine_->addSystem(*storeCommitter_);
  renderWorld_ = std::make_unique<RenderWorld>(RenderWorldSettings{
      .qualityLevel = static_cast<QualityLevel>(options_.qualityLevel.value_or(static_cast<int>(kDefaultQualityLevel))),
      .graphicsMemoryMB = options_.graphicsMemoryMB});
  renderWorld_->install(*engine_);
  renderGraphics_ = std::make_unique<RenderGraphics>(*renderWorld_);
  engine_->services().provide<GraphicsProvider>(renderGraphics_.get());
  content::registerUiDemoScene(*engine_);
  if (replay) {
    player_ = std::make_unique<content::ReplayPlayer>(*engine_, std::move(*replay), summary_.stream());
    player_->prepare(*store_);
  } else {
    const std::string driver =
        options_.autoplay ? std::string(content::drivingStyleName(options_.autoplayStyle)) : std::string("player");
    recorder_ = std::make_unique<content::ReplayRecorder>(
        *engine_, content::ReplayRecorderSettings{
                      .dataDir = options_.dataDir, .assetsDir = assetsDirOf(options_), .driver = driver});
    engine_->addSystem(*recorder_);
  }
  content::registerGameplayScene(*engine_,
                                 {.assetsDir = assetsDirOf(options_),
                                  .stopRequested = stopSignalled,
                                  .beforeBuild =
                                      [this] {
                                        if (player_) player_->beginLevel();
                                        if (recorder_) recorder_->beginLevel();
                                      }},
                                 kGameplayBuildIndex);
  clock_ = std::make_unique<WallClock>(options_.clockOffsetHours);
  engine_->services().provide<WallClock>(clock_.get());
  content::registerMainMenuScene(
      *engine_,
      {.config = startup_->config(), .debugRewards = options_.debugRewards, .assetsDir = assetsDirOf(options_)});
  // A scene that cannot be built (bad level data) leaves the player on the main menu; without one, the run ends.
  engine_->scenes().setOnLoadFailed([this](const std::string& scene, const std::string& error) {
    if (stopSignalled()) return;  // the build gave up on the signal; the frame loop ends the run next
    std::cerr << "busline: the scene \"" << scene << "\" could not be loaded: " << error << "\n";
    if (engine_->scenes().isRegistered("MainMenu") && scene != "MainMenu") {
      GameConstant::screenNo = 0;
      engine_->scenes().loadScene("MainMenu");
    } else {
      engine_->requestQuit(1);
    }
  });
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
}

Application::~Application() {
  (void)shutDown(0);
  if (!scratchDir_.empty()) {
    std::error_code error;
    std::filesystem::remove_all(scratchDir_, error);
  }
}

int Application::shutDown(int exitCode) {
  if (engine_ == nullptr) return exitCode;
  // A run still being recorded ends as left, while its level is still there to be measured.
  if (recorder_) recorder_->finishOpen();
  // Scenes go first: their last hooks still reach the systems and the store.
  engine_->scenes().unloadAll();
  startup_.reset();  // before the systems it reaches
  if (menuPilot_) engine_->removeSystem(*menuPilot_);
  menuPilot_.reset();
  if (menuTour_) engine_->removeSystem(*menuTour_);
  menuTour_.reset();
  if (recorder_) engine_->removeSystem(*recorder_);
  recorder_.reset();
  if (player_) engine_->removeSystem(*player_);
  player_.reset();
  engine_->services().provide<WallClock>(nullptr);
  systems_.reset();
  engine_.reset();
  // A failure is logged by the store, and again by its destructor with the count of keys lost.
  (void)store_->commit();
  const bool saved = store_->pendingCount() == 0;
  summary_.finish(saved);
  return saved ? exitCode : kExitUnsaved;
}

bool Application::shouldStop() const {
  if (gStopSignal != 0 || engine_->quitRequested()) return true;
  if (options_.frames && engine_->time().frameCount() >= *options_.frames) return true;
  if (options_.seconds && engine_->time().unscaledTime() >= *options_.seconds - 1e-9) return true;
  return false;
}

int Application::run() {
  if (player_) return runReplay();
  if (options_.autoplay) return runThroughMenus();
  if (!options_.menuScreen.empty()) {
    menuTour_ = content::MenuTour::forScreen(*engine_, options_.menuScreen);
    if (menuTour_ == nullptr) {
      std::cerr << "busline: --menu-screen: no screen \"" << options_.menuScreen << "\" ("
                << content::MenuTour::kScreens << ")\n";
      return 2;
    }
    engine_->addSystem(*menuTour_);
  }
  if (options_.level) return runLevel(*options_.level);
  const std::string first = options_.demo == "ui" ? std::string(content::kUiDemoScene) : engine_->scenes().nameOf(0);
  if (Status loaded = engine_->scenes().loadSceneNow(first); !loaded) {
    log::error("the start-up scene could not be loaded: {}", loaded.error());
    return 1;
  }
  return options_.headless ? runHeadless() : runWindowed();
}

int Application::runLevel(const content::LevelChoice& choice) {
  // Bad level data, or a level that does not exist, stops the run before anything is written.
  auto chapters = content::loadChapters(assetsDirOf(options_));
  if (!chapters) {
    std::cerr << "busline: " << chapters.error() << "\n";
    return 1;
  }
  const auto& all = chapters.value();
  if (choice.chapter >= static_cast<int>(all.size()) ||
      choice.level > static_cast<int>(all[static_cast<std::size_t>(choice.chapter)].levels.size())) {
    std::cerr << "busline: there is no level " << content::toString(choice) << " (chapters 0 to " << all.size() - 1
              << ")\n";
    return 2;
  }
  content::enterLevel(*store_, choice);
  if (Status loaded = engine_->scenes().loadSceneNow(content::kGameplaySceneName); !loaded) {
    // A stop signal during the build ends the run as it would in the frame loop.
    if (stopSignalled()) {
      engine_->pause();  // commits the store
      return engine_->exitCode();
    }
    std::cerr << "busline: " << loaded.error() << "\n";
    return 1;
  }
  return options_.headless ? runHeadless() : runWindowed();
}

int Application::runThroughMenus() {
  const content::LevelChoice& first = *options_.autoplay;
  const int last = std::max(options_.autoplayLastLevel, first.level);
  auto chapters = content::loadChapters(assetsDirOf(options_));
  if (!chapters) {
    std::cerr << "busline: " << chapters.error() << "\n";
    return 1;
  }
  const auto& all = chapters.value();
  if (first.chapter >= static_cast<int>(all.size()) ||
      last > static_cast<int>(all[static_cast<std::size_t>(first.chapter)].levels.size())) {
    std::cerr << "busline: chapter " << first.chapter << " has no level " << last << " (chapters 0 to "
              << all.size() - 1 << ")\n";
    return 2;
  }
  const content::AutoplayPlan plan{
      first, last, options_.autoplayStyle, options_.autoplayOffers, options_.autoplayCrashes, options_.autoplayWater};
  menuPilot_ = std::make_unique<content::MenuPilot>(*engine_, plan, summary_.stream());
  engine_->addSystem(*menuPilot_);
  if (Status loaded = engine_->scenes().loadSceneNow(engine_->scenes().nameOf(0)); !loaded) {
    std::cerr << "busline: the start-up scene could not be loaded: " << loaded.error() << "\n";
    return 1;
  }
  return options_.headless ? runHeadless() : runWindowed();
}

int Application::runReplay() {
  engine_->addSystem(*player_);
  // Loaded by the first frame, as the menus' Select loads it, so that the level's first frame is the recording's.
  engine_->scenes().loadScene(content::kGameplaySceneName);
  const int exitCode = options_.headless ? runHeadless() : runWindowed();
  if (!player_->finished()) {
    std::cerr << "busline: the replay was stopped before its end\n";
    return 1;
  }
  return exitCode;
}

int Application::endRun(int exitCode, bool stoppedAfterShot) {
  const bool pilotRunning = menuPilot_ != nullptr && !menuPilot_->finished();
  if (!pilotRunning || engine_->quitRequested()) return exitCode;
  const std::string cause = gStopSignal != 0   ? "stopped by a signal"
                            : stoppedAfterShot ? "cut short by --exit-after-shot"
                            : options_.frames && engine_->time().frameCount() >= *options_.frames
                                ? "cut short by --frames"
                                : "cut short by --seconds";
  if (menuPilot_ != nullptr) menuPilot_->cutShort(cause);
  return 1;
}

int Application::runHeadless() {
  while (!shouldStop()) {
    const auto start = std::chrono::steady_clock::now();
    engine_->tick(kHeadlessFrameSeconds);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const Scene& scene = engine_->scenes().activeScene();
    stats_.addFrame(&scene, scene.name(), spent.count(), nullptr);
  }
  const int exitCode = endRun(engine_->exitCode());
  printStats();
  engine_->pause();
  return exitCode;
}

void Application::printStats() const {
  if (options_.stats) std::cerr << toJson(stats_.result()) << std::endl;
}

}  // namespace bl::app
