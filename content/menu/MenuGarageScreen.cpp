// The garage's screen over the showroom: the vehicle's name, the arrows, its statistics, Select or the price with
// Buy, the bus-only notice, the cash video and the not-enough-cash dialog.

#include "content/menu/MenuBuild.h"
#include "content/ui/GameIcons.h"
#include "content/vehicles/VehicleCatalogue.h"
#include "menus/GarageNameplate.h"
#include "menus/MainMenuScript.h"
#include "menus/NextAnim.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace bl::content::menu {

namespace {

// An arrow at a side of the screen: the button's own image is the whole picture, so switching it off hides the
// arrow and stops its taps together.
Button& arrow(MenuBuild& b, Transform& screen, bool left) {
  // One flag mirrors the whole arrow: its name, the screen edge it is anchored to, the sign of its
  // 30 unit margin and its picture.
  Image& image = ui::createImage(screen, left ? "Left" : "Right",
                                 anchored({left ? 0.0f : 1.0f, 0.5f}, {left ? 30.0f : -30.0f, 40}, {116, 116}),
                                 b.art.arrowButton(left));
  return image.gameObject().addComponent<Button>();
}

// The offset y runs down from the panel's top edge, so lower rows have more negative values. The
// bar parameter is an output: the caller's handle is pointed at the new gauge.
void statRow(Transform& panel, const char* name, float y, Handle<Image>& bar, const glm::vec4& colour) {
  label(panel, name, anchored({0, 1}, {24, y}, {170, 36}), name, palette::kSmallSize, FontStyle::Bold,
        palette::kTextMuted, TextAnchor::MiddleLeft);
  // The bar is 24 high and the caption 36, so lowering it by half the difference, 6, lines up
  // their middles. The gauge starts empty and is filled through the handle.
  Image& fill = ui::createGauge(panel, std::string(name) + " Bar", anchored({1, 1}, {-24, y - 6}, {200, 24}),
                                {.amount = 0.0f, .fill = colour});
  bar = fill;
}

}  // namespace

// The whole screen is built at once and then hidden. Along the way the script's handles to the
// parts it changes are filled in, so they are set before the garage is first opened.
void buildGarageScreen(MenuBuild& b) {
  MainMenuScript& m = b.script;
  GameObject& screen = ui::createElement(b.canvas, "VehicleScreen", Placement::fill());
  m.VehicleScreen = screen;
  Transform& s = screen.transform();

  Button& back =
      roundButton(s, "backButton", anchored({0, 1}, {32, -28}, {84, 84}), Icon::ArrowLeft, palette::kPanelRaised);
  back.onClick.add(m, &MainMenuScript::BackButtonClicked);
  // The back button and both arrows start at zero scale and wait for their start; the nameplate is
  // the element that begins the sequence.
  addIntro(back.gameObject(), false);
  ui::Panel plate = ui::createPanel(s, "Nameplate", anchored({0.5f, 1}, {0, -100}, {560, 96}));
  label(plate.root.transform(), "Title", anchored({0.5f, 1}, {0, -4}, {500, 40}), "GARAGE", palette::kSmallSize,
        FontStyle::Bold, palette::kTextMuted);
  auto& nameplate = plate.root.addComponent<GarageNameplate>();
  nameplate.menu = m;
  // The names keep the catalogue's order, so a position in this list is the same vehicle's
  // position in the catalogue.
  for (const CatalogueVehicle& vehicle : vehicleCatalogue()) nameplate.names.emplace_back(vehicle.name);
  nameplate.label =
      label(plate.root.transform(), "Vehicle", anchored({0.5f, 0}, {0, 6}, {540, 56}), "", 34, FontStyle::Bold);
  // The end of the nameplate's pop asks the relay for the arrows, the back button and the sound in
  // one go, so these follow together rather than one by one.
  addIntro(plate.root, true, [relay = Handle<NextAnim>(b.relay)] {
    if (!relay) return;
    relay->rightleftbuttonanim();
    relay->LevelBackBtnanim();
    relay->PlayScrollSound();
  });

  Button& left = arrow(b, s, true);
  left.onClick.add(m, &MainMenuScript::LeftNavButton_OnClick);
  // The script holds the arrow's object, but what is switched off next is the Image on it. Code
  // that shows the arrow again has to enable the Image; activating the object would not do it.
  m.leftButton = left.gameObject();
  // Before the first vehicle is shown there is nothing to the left.
  left.gameObject().getComponent<Image>()->setEnabled(false);
  Button& right = arrow(b, s, false);
  right.onClick.add(m, &MainMenuScript::RightNavButton_OnClick);
  m.rightButton = right.gameObject();
  addIntro(left.gameObject(), false);
  addIntro(right.gameObject(), false);

  ui::Panel stats = ui::createPanel(s, "Statistics", anchored({0, 0}, {30, 30}, {440, 220}));
  Transform& p = stats.root.transform();
  // The rows are 48 apart, from -22 down to -166. The last caption is 36 high and so ends at -202,
  // inside the 220 high panel.
  statRow(p, "Speed", -22, m.Speed, palette::kSuccess);
  statRow(p, "Acceleration", -70, m.Acceleration, palette::kSecondary);
  statRow(p, "Handling", -118, m.Handling, palette::kPrimary);
  statRow(p, "Strength", -166, m.Strength, palette::kWarning);

  Button& select = ui::createButton(s, "Selectbutton", anchored({1, 0}, {-40, 40}, {340, 100}),
                                    {.label = "SELECT", .fontSize = 44, .icon = gameIcon(s, Icon::Check)});
  select.onClick.add(m, &MainMenuScript::SelectButtonClicked);
  m.SelectButton = select.gameObject();
  // Select and the price panel share the lower right corner and both start inactive, so neither
  // shows until the script has picked one for the vehicle on display.
  select.gameObject().setActive(false);

  // The price of a vehicle not owned yet, with its Buy button, where Select would be.
  ui::Panel price = ui::createPanel(s, "lockedImg", anchored({1, 0}, {-30, 30}, {520, 130}));
  Transform& lp = price.root.transform();
  createIcon(lp, "Lock", anchored({0, 0.5f}, {22, 0}, {64, 64}), Icon::Lock, palette::kTextMuted);
  label(lp, "Caption", anchored({0, 1}, {100, -16}, {200, 34}), "Price", palette::kSmallSize, FontStyle::Bold,
        palette::kTextMuted, TextAnchor::MiddleLeft);
  createIcon(lp, "Coin", anchored({0, 0}, {98, 22}, {48, 48}), Icon::Coin, palette::kPrimary);
  // The text is empty until the script writes a price through costText; the panel around it is
  // hidden meanwhile.
  m.costText = label(lp, "costText", anchored({0, 0}, {152, 20}, {170, 54}), "", 38, FontStyle::Bold, palette::kText,
                     TextAnchor::MiddleLeft);
  Button& buy = ui::createButton(
      lp, "Buy", anchored({1, 0.5f}, {-18, 0}, {170, 90}),
      {.label = "BUY", .colour = palette::kSuccess, .labelColour = palette::kTextDark, .fontSize = 36});
  buy.onClick.add(m, &MainMenuScript::BuyButtonClicked);
  m.lockedImg = price.root;
  price.root.setActive(false);

  ui::Panel notice = ui::createPanel(s, "recomendedText", anchored({0.5f, 1}, {0, -208}, {720, 64}),
                                     {.colour = palette::kWarning, .cornerRadius = palette::kSmallCornerRadius});
  label(notice.root.transform(), "Text", Placement::fill(10), "This level is for buses: choose vehicle 1, 2 or 3",
        palette::kBodySize, FontStyle::Bold, palette::kTextDark);
  m.recomendedText = notice.root;
  // The notice starts hidden even though the sentence on it is fixed: showing it means activating
  // recomendedText, with no text to set.
  notice.root.setActive(false);

  Button& video = ui::createButton(s, "VideoButton", anchored({1, 1}, {-30, -116}, {280, 64}),
                                   {.label = "+300 cash",
                                    .colour = palette::kSuccess,
                                    .labelColour = palette::kTextDark,
                                    .fontSize = palette::kBodySize,
                                    .icon = gameIcon(s, Icon::Play)});
  // The Watch button in the dialog below calls this same method, so both offers of cash follow one
  // path.
  video.onClick.add(m, &MainMenuScript::WatchVideoButtonForXP);
  m.VideoButton = video.gameObject();
  // The screen is hidden as a whole after its parts have their own states. Activating it later
  // leaves Select, the price and the notice hidden until each is activated itself.
  screen.setActive(false);

  // Not enough cash: what to do about it.
  Dialog dialog = createDialog(b.canvas, "notEnoughDialogue", {680, 420}, "Not enough cash");
  // The dialog hangs from the canvas, not from the vehicle screen, so hiding or showing that
  // screen does not change the dialog's own state.
  m.notEnoughDialogue = dialog.root;
  Transform& d = dialog.panel.transform();
  label(d, "Text", anchored({0.5f, 1}, {0, -100}, {580, 130}),
        "Complete levels, claim your daily reward or watch a video to earn more cash.", palette::kBodySize,
        FontStyle::Regular, palette::kTextMuted);
  Button& watch = ui::createButton(d, "Watch", anchored({0.5f, 0}, {-150, 40}, {270, 80}),
                                   {.label = "+300 cash",
                                    .colour = palette::kSuccess,
                                    .labelColour = palette::kTextDark,
                                    .icon = gameIcon(d, Icon::Play)});
  // The video is requested first and the dialog is then closed directly, without HideDialogue,
  // which the two plain ways of closing use. The root is a handle, tested at the time of the tap.
  watch.onClick.add(m, [&m, root = Handle<GameObject>(dialog.root)] {
    m.WatchVideoButtonForXP();
    if (root) root->setActive(false);
  });
  Button& ok = ui::createButton(d, "OK", anchored({0.5f, 0}, {150, 40}, {270, 80}), {.label = "OK"});
  // OK and the close button do the same thing: they pass the dialog's root to HideDialogue, which
  // takes the object to hide as its argument.
  ok.onClick.add(m, [&m, root = Handle<GameObject>(dialog.root)] {
    if (root) m.HideDialogue(*root);
  });
  closeButton(d).onClick.add(m, [&m, root = Handle<GameObject>(dialog.root)] {
    if (root) m.HideDialogue(*root);
  });
}

}  // namespace bl::content::menu
