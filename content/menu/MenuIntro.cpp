// The menu's intro animations: elements pop in one after the other, each clip's last key frame starting the next
// element through NextAnim.

#include "content/menu/MenuBuild.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"

namespace bl::content::menu {

namespace {

// The pop overshoots to 1.1 at 70 per cent of this time, 0.224 seconds, and settles at 1 by the
// end.
constexpr float kPopSeconds = 0.32f;

}  // namespace

// The element gets an animator with three states, Hidden, In and Shown. The first element starts
// in In and plays at once; others stay at zero scale until "start" is set.
void addIntro(GameObject& element, bool first, std::function<void()> next) {
  auto hidden = std::make_shared<AnimationClip>("hidden", 0.0f);
  hidden->scale("", {{0.0f, {0.0f, 0.0f, 1.0f}}});
  auto pop = std::make_shared<AnimationClip>("pop in", kPopSeconds);
  pop->scale("",
             {{0.0f, {0.0f, 0.0f, 1.0f}}, {kPopSeconds * 0.7f, {1.1f, 1.1f, 1.0f}}, {kPopSeconds, {1.0f, 1.0f, 1.0f}}});
  // An empty callback adds no event, since calling an empty std::function would throw.
  if (next) {
    pop->event(kPopSeconds, [next = std::move(next)](GameObject&) { next(); });
  }
  auto shown = std::make_shared<AnimationClip>("shown", 0.0f);
  shown->scale("", {{0.0f, {1.0f, 1.0f, 1.0f}}});

  auto controller = std::make_shared<AnimatorController>(AnimatorController{
      .parameters = {{.name = "start"}},
      .layers = {{.name = "Intro",
                  .defaultState = first ? "In" : "Hidden",
                  .states = {{.name = "Hidden", .clip = hidden},
                             {.name = "In", .clip = pop},
                             {.name = "Shown", .clip = shown}},
                  .transitions = {{.from = "Hidden", .to = "In", .conditions = {{.parameter = "start"}}},
                                  {.from = "In", .to = "Shown", .exitTime = 1.0f}}}}});
  auto& animator = element.addComponent<Animator>();
  // A rejected controller is logged and the build goes on, so one faulty intro does not stop the
  // menu.
  if (Status set = animator.setController(std::move(controller)); !set) {
    log::error("menu intro on \"{}\": {}", element.name(), set.error());
  }
}

}  // namespace bl::content::menu
