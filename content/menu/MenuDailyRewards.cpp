// The daily-reward window: five day cards (600 cash, the Express Bus, 1500 cash, the Double-Decker, 3000 cash), the
// countdown, Claim or Close, the reward message, coins that fly to the balance after a cash day, and the debug panel.

#include "content/menu/MenuBuild.h"
#include "content/ui/GameIcons.h"
#include "content/vehicles/VehicleCatalogue.h"
#include "menus/CurrencyTweener.h"
#include "menus/DailyRewardUI.h"
#include "menus/DailyRewards.h"
#include "menus/DailyRewardsInterface.h"
#include "menus/GridLayout.h"
#include "menus/MainMenuScript.h"
#include "menus/ScaleTween.h"
#include "menus/TweenManager.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"

namespace bl::content::menu {

namespace {

// Used for the grid's cells, the card faces and the painted badges alike, so the badges fit a card
// without stretching.
constexpr glm::ivec2 kCardSize{180, 240};
// The coins' starting row further down is centred for eight; another count needs its 3.5 changed
// to half of the count minus one.
constexpr int kCoinsPerClaim = 8;

Button& smallButton(Transform& parent, const char* name, const Placement& placement, const char* text) {
  return ui::createButton(
      parent, name, placement,
      {.label = text, .colour = palette::kPanelRaised, .labelColour = palette::kText, .fontSize = palette::kSmallSize});
}

}  // namespace

// Creates the reward data and the window's controller on one root object, then builds the widgets
// and stores each in the controller's field for it. The title screen has to be built earlier, as
// its button is wired at the end.
void buildDailyRewards(MenuBuild& b) {
  SpriteLibrary& sprites = b.scene.engine().services().require<UiSystem>().sprites();
  GameObject& root = ui::createElement(b.canvas, "DailyRewards", Placement::fill());
  auto& rewards = root.addComponent<DailyRewards>();
  // The window belongs to the menu scene: a new menu makes a new one (no stale window over a level).
  rewards.isSingleton = false;
  rewards.keepOpen = false;
  const std::shared_ptr<const Sprite> cash = b.art.cashPile();
  // In day order: name, cash amount, picture; vehicle days carry an amount of 0. The names use the
  // kDay constants but the liveries use the plain numbers 2 and 5, so changing a vehicle means
  // changing both.
  rewards.rewards = {
      {"Cash", 600, cash},
      {std::string(catalogueVehicle(DailyRewardsInterface::kDay2Vehicle).name), 0,
       b.art.busPicture(catalogueVehicle(2).livery.body, catalogueVehicle(2).livery.stripe, false)},
      {"Cash", 1500, cash},
      {std::string(catalogueVehicle(DailyRewardsInterface::kDay4Vehicle).name), 0,
       b.art.busPicture(catalogueVehicle(5).livery.body, catalogueVehicle(5).livery.stripe, true)},
      {"Cash", 3000, cash},
  };
  auto& window = root.addComponent<DailyRewardsInterface>();
  window.isDebug = b.settings.debugRewards;
  window.mms = b.script;
  window.buttonClickSound = b.click;
  window.dialogueClickSound = b.sound(ClipLibrary::kCoinTick, 0.6f, "Reward Sound");

  Dialog dialog = createDialog(root.transform(), "Window", {1060, 540}, "Daily rewards", true);
  // The controller gets the dialog's root as its canvas, not the outer root, so the window can be
  // hidden while the outer object stays active.
  window.canvas = dialog.root;
  Transform& p = dialog.panel.transform();
  window.textTimeDue = label(p, "textTimeDue", anchored({0.5f, 1}, {0, -84}, {900, 40}), "", palette::kBodySize,
                             FontStyle::Bold, palette::kPrimary);
  window.buttonCloseWindow = closeButton(p);

  // The cards' grid inside a scroll view (five cards fit; more would scroll).
  GameObject& view = ui::createElement(p, "Scroll View", anchored({0.5f, 0.5f}, {0, 6}, {1000, 270}));
  auto& scroll = view.addComponent<ScrollRect>();
  scroll.setHorizontal(false);
  scroll.setVertical(true);
  GameObject& grid = ui::createElement(view.transform(), "dailyRewardsGroup", Placement::fill());
  auto& layout = grid.addComponent<GridLayout>();
  // Five cards and four gaps take 5 * 180 + 4 * 22 = 988 of the view's 1000, and one row of 240
  // fits its 270.
  layout.cellSize = glm::vec2(kCardSize);
  layout.spacing = {22, 22};
  layout.columns = 5;
  scroll.setContent(grid.getComponent<RectTransform>());
  window.dailyRewardsGroup = grid;
  window.scrollRect = scroll;

  // Fetched once here and shared by all cards; the template below keeps its own references, since
  // it is used after this function returns.
  const std::shared_ptr<const Sprite> lock = b.art.lockBadge(kCardSize);
  const std::shared_ptr<const Sprite> claimed = b.art.claimedBadge(kCardSize);
  // Makes one empty day card under the given parent and returns its component with the widgets
  // filled in. Texts and reward picture start blank, as the template knows nothing of the day.
  window.dailyRewardTemplate = [&sprites, lock, claimed](Transform& parent) -> DailyRewardUI& {
    Image& face = ui::createImage(parent, "Day Card", centred({0, 0}, glm::vec2(kCardSize)),
                                  sprites.roundedRect(palette::kCornerRadius), palette::kPanelRaised);
    face.setType(ImageType::Sliced);
    face.setRaycastTarget(false);
    auto& card = face.gameObject().addComponent<DailyRewardUI>();
    Transform& c = face.transform();
    card.showRewardName = true;
    card.textDay = label(c, "textDay", anchored({0.5f, 1}, {0, -10}, {170, 40}), "", 28, FontStyle::Bold);
    card.imageReward = ui::createImage(c, "imageReward", centred({0, 4}, {150, 100}), nullptr);
    card.imageReward->setPreserveAspect(true);
    card.imageReward->setRaycastTarget(false);
    card.textReward =
        label(c, "textReward", anchored({0.5f, 0}, {0, 12}, {176, 56}), "", 20, FontStyle::Bold, palette::kText);
    // Made last because the badge lies over the texts and picture, despite its name. It starts as
    // the lock.
    card.imageRewardBackground =
        ui::createImage(c, "imageRewardBackground", centred({0, 0}, glm::vec2(kCardSize)), lock);
    card.imageRewardBackground->setRaycastTarget(false);
    // The card holds both badges, so changing its state is a matter of swapping one sprite.
    card.LockImage = lock;
    card.ClaimImage = claimed;
    return card;
  };

  Button& claim = ui::createButton(p, "buttonClaim", anchored({0.5f, 0}, {0, 30}, {340, 90}),
                                   {.label = "CLAIM", .fontSize = 40, .icon = gameIcon(p, Icon::Check)});
  window.buttonClaim = claim;
  // A gentle pulse on both axes: at 1.05 the 340 wide button reaches 357.
  auto& pulse = claim.gameObject().addComponent<ScaleTween>();
  pulse.isX = pulse.isY = true;
  pulse.startX = pulse.startY = 1.0f;
  pulse.endX = pulse.endY = 1.05f;
  pulse.duration = 1.2f;
  // Has exactly the same place and size as Claim, so only one of the two may be shown at a time.
  Button& close = ui::createButton(
      p, "buttonClose", anchored({0.5f, 0}, {0, 30}, {340, 90}),
      {.label = "Close", .colour = palette::kPanelRaised, .labelColour = palette::kText, .fontSize = 34});
  window.buttonClose = close;

  // The reward message over the cards.
  ui::Panel message = ui::createPanel(p, "panelReward", Placement::fill(),
                                      {.colour = glm::vec4(glm::vec3(palette::kPanel), 1.0f), .shadow = false});
  // No sprite yet: the picture and text depend on the reward that was claimed. The panel's colour
  // is forced opaque above so that the cards do not show through.
  window.imageReward = ui::createImage(message.root.transform(), "imageReward", centred({0, 80}, {260, 170}), nullptr);
  window.imageReward->setPreserveAspect(true);
  window.textReward = label(message.root.transform(), "textReward", centred({0, -50}, {900, 70}), "", 44,
                            FontStyle::Bold, palette::kPrimary);
  window.buttonCloseReward =
      ui::createButton(message.root.transform(), "buttonCloseReward", anchored({0.5f, 0}, {0, 30}, {300, 90}),
                       {.label = "Great!", .fontSize = 36});
  // Hidden only after its children are in place; the controller receives it through panelReward.
  message.root.setActive(false);
  window.panelReward = message.root;

  // The debug panel: try out the days without waiting for them.
  ui::Panel debug = ui::createPanel(p, "panelDebug", anchored({0, 0}, {20, 20}, {300, 130}),
                                    {.colour = palette::kPanelRaised, .shadow = false});
  Transform& d = debug.root.transform();
  window.buttonAdvanceDay = smallButton(d, "Advance Day", anchored({0, 1}, {10, -10}, {135, 52}), "+1 day");
  window.buttonAdvanceHour = smallButton(d, "Advance Hour", anchored({1, 1}, {-10, -10}, {135, 52}), "+1 hour");
  window.buttonReset = smallButton(d, "Reset", anchored({0, 0}, {10, 10}, {135, 52}), "Reset");
  window.buttonReloadScene = smallButton(d, "Reload", anchored({1, 0}, {-10, 10}, {135, 52}), "Reload");
  // Hidden from the start even when debugging is on; the flag itself went to the controller as
  // isDebug.
  debug.root.setActive(false);
  window.panelDebug = debug.root;

  // Coins fly from the window to the balance after a cash day. The counter's stand-in sits where the balance is, in
  // the same frame (the screen's top-right corner) as the coins.
  GameObject& flight = ui::createElement(root.transform(), "Coin Flight", Placement::fill());
  // The flight hangs under the outer root rather than the dialog, so closing the window does not
  // switch off coins still on their way.
  GameObject& target = ui::createElement(flight.transform(), "Coin Target", anchored({1, 1}, {-250, -63}, {10, 10}));
  auto& coins = flight.addComponent<CurrencyTweener>();
  coins.targetTransform = target.getComponent<RectTransform>();
  coins.currencyAmount = kCoinsPerClaim;
  coins.currencyTemplate = [&sprites, &coins](Transform& parent) -> GameObject& {
    // Read for each coin, not once at build time, so the start follows the current screen size.
    const glm::vec2 screen = parent.gameObject().getComponent<RectTransform>()->size();
    const auto index = static_cast<float>(coins.coinCount() % kCoinsPerClaim);
    // Measured from the top-right corner, half the size back is the screen's middle. The eight
    // coins spread from -140 to +140 around it, 60 below centre: on 1920 x 1080 the first starts
    // at (-1100, -600).
    const glm::vec2 start{-0.5f * screen.x + (index - 3.5f) * 40.0f, -0.5f * screen.y - 60.0f};
    Image& coin = ui::createImage(
        parent, "Coin",
        {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .position = start, .size = {54, 54}},
        gameIcon(sprites, Icon::Coin), palette::kPrimary);
    coin.setRaycastTarget(false);
    auto& fade = coin.gameObject().addComponent<TweenManager>();
    // This tween only fades; the movement is left to CurrencyTweener, and two movers would fight
    // over the position.
    fade.isPosition = false;
    fade.isFade = true;
    fade.duration = 1.7f;
    // Starts very slowly: halfway through the 1.7 seconds only about 3% of the fade is done (0.5
    // to the fifth power), so the coin stays visible for most of its flight.
    fade.ease = Ease::InQuint;
    return coin.gameObject();
  };
  // availableReward counts days from 1, which makes the odd ones cash days. A value of 0 or a
  // vehicle day sends no coins.
  claim.onClick.add(coins, [&rewards, &coins] {
    // Cash days (1, 3 and 5): the coins start before the claim changes the day.
    if (rewards.availableReward % 2 == 1) coins.AddCurrency();
  });

  // Without a title-screen button nothing is wired here, and the rest of the window is still
  // built.
  if (b.dailyButton != nullptr) {
    // The handler outlives the build struct, so it copies handles instead of keeping b, and it
    // checks the dialog's handle before opening it.
    b.dailyButton->onClick.add(window,
                               [click = Handle<AudioSource>(b.click), handle = Handle<GameObject>(dialog.root)] {
                                 playClick(click);
                                 if (handle) handle->setActive(true);
                               });
  }
}

}  // namespace bl::content::menu
