/*
 * Lays out, hit-tests and draws the canvases through one depth-first walk, and turns pointer input
 * into handler calls. At frame begin the canvases are sorted, then input events, the wheel and
 * injected pointers are raycast against them and reach the nearest handler at or above the object
 * hit. At render the same walk draws the enabled graphics, and the immediate drawers run after it.
 * Both halves rely on the walk's order: a later node covers an earlier one, so a raycast keeps the
 * last hit.
 */
#include "platform/ui/UiSystem.h"

// Sections: the UI walk (layout while visiting every node of a canvas in drawing order), hit-testing, pointer
// dispatch, drawing.

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Overlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/internal/Affine.h"
#include "platform/ui/internal/DrawContext.h"
#include "platform/ui/internal/GuiTextCache.h"
#include "platform/ui/internal/OverlayBuilder.h"
#include "platform/ui/internal/TextureCache.h"

namespace bl {

using ui_detail::apply;

namespace {

// Two clicks on one target within this many seconds count as a double click.
constexpr double kMultiClickSeconds = 0.5;
// Textures of sprites nobody holds are freed this often (frames).
constexpr std::uint64_t kCollectEveryFrames = 300;

// ---- the UI walk

struct WalkNode {
  UiLayout layout;
  // Product of the enabled groups' alphas from the canvas down to this node: 0.5 inside 0.5 gives
  // 0.25.
  float alpha = 1.0f;
  // One enabled group that says no settles it for its whole subtree; a group further down cannot
  // turn it back on.
  bool blocksRaycasts = true;
  // Intersection of the enabled masks above the node; unset means unclipped.
  std::optional<Rect> clip;  // screen space
  float canvasScale = 1.0f;
};

// The axis-aligned box around the four transformed corners. For a rotated rect it is larger than
// the rect itself: a 100 x 100 square turned by 45 degrees gives about 141 x 141, so a rotated
// mask clips to that box.
Rect screenBounds(const UiLayout& layout) {
  const Rect& r = layout.rect;
  glm::vec2 lo = apply(layout.toScreen, r.min());
  glm::vec2 hi = lo;
  for (const glm::vec2 corner : {glm::vec2(r.x, r.y + r.height), r.max(), glm::vec2(r.x + r.width, r.y)}) {
    lo = glm::min(lo, apply(layout.toScreen, corner));
    hi = glm::max(hi, apply(layout.toScreen, corner));
  }
  return Rect::fromMinMax(lo, hi);
}

// The UI components of one node (the first of each kind, as getComponent finds them).
struct NodeParts {
  const Canvas* canvas = nullptr;
  const RectTransform* rect = nullptr;
  const CanvasGroup* group = nullptr;
  const Graphic* graphic = nullptr;
  const RectMask* mask = nullptr;
  const Button* button = nullptr;
};

// The static casts trust uiPartKind(), so a component must report the kind of the class it really
// is.
NodeParts partsOf(const GameObject& object) {
  NodeParts parts;
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    const auto* part = dynamic_cast<const UiPart*>(&object.component(i));
    if (part == nullptr) continue;
    switch (part->uiPartKind()) {
      case UiPartKind::Canvas:
        if (parts.canvas == nullptr) parts.canvas = static_cast<const Canvas*>(part);
        break;
      case UiPartKind::RectTransform:
        if (parts.rect == nullptr) parts.rect = static_cast<const RectTransform*>(part);
        break;
      case UiPartKind::CanvasGroup:
        if (parts.group == nullptr) parts.group = static_cast<const CanvasGroup*>(part);
        break;
      case UiPartKind::Graphic:
        if (parts.graphic == nullptr) parts.graphic = static_cast<const Graphic*>(part);
        break;
      case UiPartKind::RectMask:
        if (parts.mask == nullptr) parts.mask = static_cast<const RectMask*>(part);
        break;
      case UiPartKind::Button:
        if (parts.button == nullptr) parts.button = static_cast<const Button*>(part);
        break;
    }
  }
  return parts;
}

// Visits an active node and its active descendants in drawing order, laying each out under its parent.
// visit(GameObject&, const NodeParts&, const WalkNode&) sees each node before its children.
template <class Visit>
void walk(Transform& node, const WalkNode& parent, bool isRoot, Visit& visit) {
  GameObject& object = node.gameObject();
  // Leaving here prunes the whole subtree, not just this node.
  if (!object.activeInHierarchy()) return;
  const NodeParts parts = partsOf(object);
  WalkNode self = parent;
  // The root keeps the layout that walkCanvas put in parent; it also carries a Canvas itself, so
  // the nested-canvas check must not see it.
  if (!isRoot) {
    if (parts.canvas != nullptr) return;  // a nested canvas draws on its own
    if (parts.rect != nullptr) {
      self.layout = parts.rect->layoutUnder(parent.layout);
    } else {
      // A plain transform has no rect of its own: it passes its parent's rect on through its local
      // matrix, so rect transforms below it still have something to anchor to.
      self.layout = {parent.layout.rect, parent.layout.toScreen * ui_detail::localMatrix(node)};
    }
  }
  // Applied before the visit, so a group affects its own object's graphic as well as its
  // descendants.
  if (parts.group != nullptr && parts.group->enabled()) {
    self.alpha *= parts.group->alpha();
    self.blocksRaycasts = self.blocksRaycasts && parts.group->blocksRaycasts();
  }
  visit(object, parts, self);
  // Applied after the visit, so a mask clips its descendants but not its own graphic.
  if (parts.mask != nullptr && parts.mask->enabled()) {
    const Rect bounds = screenBounds(self.layout);
    self.clip = self.clip ? Rect::intersect(*self.clip, bounds) : bounds;
  }
  for (std::size_t i = 0; i < node.childCount(); ++i) walk(node.child(i), self, false, visit);
}

template <class Visit>
void walkCanvas(Canvas& canvas, Visit& visit) {
  // Starts from the defaults, so a nested canvas inherits no alpha, raycast blocking or clip from
  // the canvas around it.
  WalkNode root;
  root.layout = canvas.rootLayout();
  root.canvasScale = canvas.scaleFactor();
  walk(canvas.transform(), root, true, visit);
}

// ---- handlers

template <class H>
bool hasHandler(const GameObject& object) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component& c = object.component(i);
    // Disabled handlers do not count, so handlerAbove goes on past them to the parents.
    if (c.isActiveAndEnabled() && dynamic_cast<H*>(&c) != nullptr) return true;
  }
  return false;
}

// The nearest object at or above from that handles H.
template <class H>
GameObject* handlerAbove(GameObject* from) {
  for (Transform* t = from != nullptr ? &from->transform() : nullptr; t != nullptr; t = t->parent()) {
    if (hasHandler<H>(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

// Calls every enabled handler H of an active object (by index: a handler may add components).
template <class H, class Call>
void execute(GameObject* object, Call call) {
  // Accepts null, so callers can pass the result of a lookup straight in.
  if (object == nullptr || !object->activeInHierarchy()) return;
  for (std::size_t i = 0; i < object->componentCount(); ++i) {
    Component& c = object->component(i);
    if (!c.isActiveAndEnabled()) continue;
    if (H* handler = dynamic_cast<H*>(&c)) call(*handler);
  }
}

}  // namespace

// The registered drawers, in drawing order. While they draw, a removal only marks its entry and an addition waits
// in `incoming`, so the walk sees every remaining drawer once; settle() applies both when the walk ends.
struct UiSystem::DrawerList final : ConnectionTarget {
  struct Entry {
    std::uint64_t id;
    // Not owned: the drawer has to stay alive for as long as its entry is live.
    GuiDrawer* drawer;
    int order;
    bool live;
  };
  std::vector<Entry> entries;
  std::vector<Entry> incoming;
  std::uint64_t nextId = 1;
  bool drawing = false;

  // Outside a draw the entry is erased at once; during one it stays in place, as erasing would
  // shift the vector under drawGui's loop.
  void disconnect(std::uint64_t id) override {
    for (auto* list : {&entries, &incoming}) {
      for (Entry& entry : *list) {
        if (entry.id == id) entry.live = false;
      }
    }
    if (!drawing) settle();
  }
  bool isConnected(std::uint64_t id) const override {
    for (const auto* list : {&entries, &incoming}) {
      for (const Entry& entry : *list) {
        if (entry.id == id) return entry.live;
      }
    }
    return false;
  }
  void insert(const Entry& entry) {
    // upper_bound puts a new entry after those of equal order, so ties draw in the order they were
    // added: a 5 added to 0, 5, 8 lands between 5 and 8.
    const auto at = std::upper_bound(entries.begin(), entries.end(), entry.order,
                                     [](int o, const Entry& e) { return o < e.order; });
    entries.insert(at, entry);
  }
  void settle() {
    std::erase_if(entries, [](const Entry& entry) { return !entry.live; });
    for (const Entry& entry : incoming) {
      // A drawer added and removed within the same walk is dropped here without having drawn.
      if (entry.live) insert(entry);
    }
    incoming.clear();
  }
};

// Members initialise in declaration order, so settings_ has to be declared before fonts_, which
// reads it.
UiSystem::UiSystem(Engine& engine, UiSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      fonts_(std::make_unique<FontLibrary>(settings_.fonts)),
      textures_(std::make_unique<ui_detail::TextureCache>()),
      guiTexts_(std::make_unique<ui_detail::GuiTextCache>()),
      drawers_(std::make_shared<DrawerList>()) {
  canvases_.reserve(16);
  pointers_.reserve(16);
  injected_.reserve(16);
  drawers_->entries.reserve(8);
}

// Defaulted here because destroying the unique_ptr members needs their complete types.
UiSystem::~UiSystem() = default;

glm::vec2 UiSystem::screenSize() const {
  if (const OverlayTarget* target = engine_.services().get<OverlayTarget>())
    return glm::vec2(target->framebufferSize());
  return glm::vec2(settings_.headlessScreenSize);
}

void UiSystem::registerCanvas(Canvas& canvas) {
  for (const Handle<Canvas>& c : canvases_) {
    // Registering twice changes nothing; a second handle would have the canvas walked and drawn
    // twice.
    if (c.get() == &canvas) return;
  }
  canvases_.emplace_back(canvas);
}

void UiSystem::unregisterCanvas(Canvas& canvas) {
  // Also sweeps out handles whose canvas is already gone.
  std::erase_if(canvases_, [&](const Handle<Canvas>& c) { return c.get() == &canvas || !c; });
}

void UiSystem::sortCanvases() {
  // Must come first: the loop below dereferences every handle unchecked.
  std::erase_if(canvases_, [](const Handle<Canvas>& c) { return !c; });
  // Insertion sort: stable, allocation-free, and the list is almost always sorted already.
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    // The strict comparison leaves canvases of equal order in registration order. Orders 0, 2, 1
    // take one swap to become 0, 1, 2.
    for (std::size_t j = i; j > 0 && canvases_[j - 1]->sortOrder() > canvases_[j]->sortOrder(); --j) {
      std::swap(canvases_[j - 1], canvases_[j]);
    }
  }
}

// ---- hit-testing

GameObject* UiSystem::raycast(glm::vec2 screenPoint) const {
  GameObject* hit = nullptr;
  auto visit = [&](GameObject& object, const NodeParts& parts, const WalkNode& node) {
    const Graphic* graphic = parts.graphic;
    // Returning only passes over this node; the walk still goes on to its children.
    if (graphic == nullptr || !graphic->enabled() || !graphic->raycastTarget() || !node.blocksRaycasts) return;
    if (node.clip && !node.clip->contains(screenPoint)) return;
    // A transform scaled to zero has no inverse, and so nothing to hit.
    if (!ui_detail::invertible(node.layout.toScreen)) return;
    // Testing in the node's own space keeps hits exact for rotated and scaled elements; only the
    // clip is a screen-space box.
    const glm::vec2 local = apply(glm::inverse(node.layout.toScreen), screenPoint);
    if (graphic->hits(local, node.layout.rect)) hit = &object;  // later is on top
  };
  // Sorted in place by the frame hooks; a const query walks the same order.
  for (const Handle<Canvas>& handle : canvases_) {
    Canvas* canvas = handle.get();
    if (canvas != nullptr && canvas->isActiveAndEnabled()) walkCanvas(*canvas, visit);
  }
  return hit;
}

GameObject* UiSystem::clickTargetAt(glm::vec2 screenPoint) const {
  // A tap on a label without a click handler resolves to the button above it; null when nothing up
  // the chain handles clicks.
  return handlerAbove<PointerClickHandler>(raycast(screenPoint));
}

// ---- pointer dispatch

void UiSystem::injectPointer(int pointerId, PointerPhase phase, glm::vec2 screenPoint) {
  // Only queued: it is dispatched by onFrameBegin, after the real input.
  injected_.push_back({pointerId, phase, screenPoint});
}

bool UiSystem::isPointerDown(int pointerId) const {
  for (const PointerState& p : pointers_) {
    if (p.id == pointerId) return p.down;
  }
  return false;
}

// Finds or creates the state for an id. The reference holds until another new id makes pointers_
// grow.
UiSystem::PointerState& UiSystem::pointer(int id) {
  for (PointerState& p : pointers_) {
    if (p.id == id) return p;
  }
  pointers_.push_back({});
  pointers_.back().id = id;
  return pointers_.back();
}

void UiSystem::onFrameBegin(Engine& engine) {
  // raycast is const and takes the list as it stands, so sorting has to come before any dispatch.
  sortCanvases();
  if (const InputSystem* input = engine.services().get<InputSystem>()) {
    const glm::vec2 screen = screenSize();
    glm::vec2 window = glm::vec2(input->windowSize());
    // Without a usable window size the scale becomes 1, which also avoids dividing by zero.
    if (window.x <= 0.0f || window.y <= 0.0f) window = screen;
    const glm::vec2 toPixels = screen / window;
    for (const PointerInput& p : input->pointerEvents()) {
      // Window y runs down from the top, screen y up from the bottom. With a 1280 x 720 window on
      // a 2560 x 1440 framebuffer, the point (100, 100) becomes (200, 1240).
      dispatch(p.pointerId, p.phase, {p.windowPosition.x * toPixels.x, screen.y - p.windowPosition.y * toPixels.y});
    }
    if (const glm::vec2 notches = input->wheel(); notches != glm::vec2(0.0f)) {
      const glm::vec2 at = input->mousePosition();
      GameObject* hit = raycast({at.x * toPixels.x, screen.y - at.y * toPixels.y});
      execute<ScrollHandler>(handlerAbove<ScrollHandler>(hit), [&](ScrollHandler& h) { h.onScroll(notches); });
    }
  }
  // By index: a handler may inject more (they run in this frame too, after the ones before them).
  for (std::size_t i = 0; i < injected_.size(); ++i) {
    // Copied, because a handler that injects can reallocate the vector during dispatch.
    const Injected e = injected_[i];
    dispatch(e.id, e.phase, e.position);
  }
  injected_.clear();
}

void UiSystem::dispatch(int id, PointerPhase phase, glm::vec2 position) {
  PointerState& state = pointer(id);
  PointerEventData& e = state.data;
  e.pointerId = id;
  // Measured from the previous event, so it must be taken before e.position is overwritten.
  e.delta = state.down ? position - e.position : glm::vec2(0.0f);
  e.position = position;

  switch (phase) {
    case PointerPhase::Down: {
      // Ends the old press with its up and end-drag calls but no click, so handlers see balanced
      // pairs.
      if (state.down) release(state, position, false);  // the release was lost
      state.down = true;
      e.pressPosition = position;
      e.delta = glm::vec2(0.0f);
      e.dragging = false;
      GameObject* hit = raycast(position);
      e.pointerCurrentRaycast = hit;
      GameObject* press = handlerAbove<PointerDownHandler>(hit);
      // A down handler takes precedence over a click handler. If a child handles only the down and
      // its parent the click, the child is the press target, and release() finds no match and
      // sends no click.
      e.pointerPress = press != nullptr ? press : handlerAbove<PointerClickHandler>(hit);
      e.pointerDrag = handlerAbove<DragHandler>(hit);
      e.eligibleForClick = true;
      execute<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.onPointerDown(e); });
      break;
    }
    case PointerPhase::Move: {
      // Moves without a press only update the position.
      if (!state.down) break;
      GameObject* drag = e.pointerDrag.get();
      if (drag == nullptr) break;
      // Straight-line distance from the press point, not the path travelled: with a threshold of
      // 10, a move of 6 across and 8 up starts the drag.
      if (!e.dragging && glm::distance(position, e.pressPosition) >= settings_.dragThresholdPixels) {
        e.dragging = true;
        execute<DragHandler>(drag, [&](DragHandler& h) { h.onBeginDrag(e); });
        GameObject* press = e.pointerPress.get();
        // When one object is both pressed and dragged the press survives, so a click can still
        // follow the drag if the release lands on it.
        if (press != drag) {
          // Dragging something else than what was pressed (a list under its buttons) cancels the press.
          execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(e); });
          e.eligibleForClick = false;
          e.pointerPress = nullptr;
        }
      }
      // Also runs on the move that began the drag, so onBeginDrag is followed by onDrag in the
      // same event.
      if (e.dragging) execute<DragHandler>(e.pointerDrag.get(), [&](DragHandler& h) { h.onDrag(e); });
      break;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (state.down) release(state, position, phase == PointerPhase::Up);
      break;
  }
}

// Ends a press in a fixed order: up, click, end of drag, then the reset. Cancelled and lost
// presses come through here too, with click false.
void UiSystem::release(PointerState& state, glm::vec2 position, bool click) {
  PointerEventData& e = state.data;
  GameObject* hit = raycast(position);
  e.pointerCurrentRaycast = hit;
  GameObject* press = e.pointerPress.get();
  execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(e); });
  // A destroy requested by the up handler is deferred, so press is still there to compare with.
  if (click && press != nullptr && e.eligibleForClick && handlerAbove<PointerClickHandler>(hit) == press) {
    const double now = engine_.time().unscaledTime();
    // Each click is compared with the one before it, so clicks on one target at 1.0, 1.4 and 1.8
    // seconds count 1, 2, 3, and one at 2.4 starts again at 1.
    const bool again = state.lastClickTarget.get() == press && now - state.lastClickSeconds <= kMultiClickSeconds;
    e.clickCount = again ? e.clickCount + 1 : 1;
    state.lastClickSeconds = now;
    state.lastClickTarget = press;
    execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.onPointerClick(e); });
  }
  if (e.dragging) execute<DragHandler>(e.pointerDrag.get(), [&](DragHandler& h) { h.onEndDrag(e); });
  // Reset only after the handlers have run: until then they still see the press and drag targets,
  // and isPointerDown still answers true.
  state.down = false;
  e.dragging = false;
  e.eligibleForClick = false;
  e.pointerPress = nullptr;
  e.pointerDrag = nullptr;
}

// ---- drawing

UiSystem::GuiConnection UiSystem::addGuiDrawer(GuiDrawer& drawer, int order) {
  const DrawerList::Entry entry{drawers_->nextId++, &drawer, order, true};
  // Inserting into entries now could reallocate it under the loop in drawGui.
  if (drawers_->drawing) {
    drawers_->incoming.push_back(entry);
  } else {
    drawers_->insert(entry);
  }
  return GuiConnection(drawers_, entry.id);
}

void UiSystem::onFrameRender(Engine& engine) {
  OverlayTarget* target = engine.services().get<OverlayTarget>();
  // Bound before the null check, so the cache is told when there is no target as well.
  textures_->bind(target);
  if (target == nullptr) return;
  textures_->beginFrame();
  // Canvases may have been registered or reordered since the frame began.
  sortCanvases();
  const glm::vec2 screen = glm::vec2(target->framebufferSize());
  ui_detail::OverlayBuilder out(target->overlay(), screen);
  ui_detail::DrawContext context{.out = out, .textures = *textures_, .fonts = *fonts_, .layout = {}};
  auto visit = [&](GameObject&, const NodeParts& parts, const WalkNode& node) {
    // Comes before this node's graphic and its children are drawn, so changes made to them here
    // show in this frame.
    if (parts.button != nullptr && parts.button->enabled()) parts.button->refreshLook();
    const Graphic* graphic = parts.graphic;
    if (graphic == nullptr || !graphic->enabled()) return;
    // Set for each graphic, as the walk does not restore the clip when it leaves a masked subtree.
    out.setClip(node.clip);
    context.layout = node.layout;
    context.alpha = node.alpha;
    context.canvasScale = node.canvasScale;
    graphic->draw(context);
  };
  for (const Handle<Canvas>& handle : canvases_) {
    Canvas* canvas = handle.get();
    if (canvas != nullptr && canvas->isActiveAndEnabled()) walkCanvas(*canvas, visit);
  }
  out.setClip(std::nullopt);
  drawGui(*target);
  // Comes after both passes, since the immediate drawers use the same texture cache.
  textures_->flush();
  if (++renderedFrames_ % kCollectEveryFrames == 0) textures_->collect();
}

void UiSystem::drawGui(OverlayTarget& target) {
  DrawerList& list = *drawers_;
  if (list.entries.empty()) return;
  const glm::vec2 screen = glm::vec2(target.framebufferSize());
  ui_detail::OverlayBuilder out(target.overlay(), screen);
  list.drawing = true;
  for (const DrawerList::Entry& entry : list.entries) {
    // Removed by a drawer that ran earlier in this same walk.
    if (!entry.live) continue;
    GuiDrawer* drawer = entry.drawer;
    // Drawers that are components follow their active and enabled state; any other drawer runs
    // until it is disconnected.
    if (const auto* component = dynamic_cast<const Component*>(drawer);
        component != nullptr && !component->isActiveAndEnabled()) {
      continue;
    }
    Gui gui(out, *textures_, *fonts_, *guiTexts_, screen, renderedFrames_);
    drawer->onGui(gui);
    // Logged once per UiSystem; a drawer that does this every frame would otherwise flood the log.
    if (gui.groupDepth() != 0 && !warnedUnclosedGroup_) {
      warnedUnclosedGroup_ = true;
      log::warn("ui: an immediate drawer left {} group(s) open; they were closed", gui.groupDepth());
    }
  }
  list.drawing = false;
  list.settle();
}

}  // namespace bl
