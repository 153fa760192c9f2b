#pragma once
// EventTrigger: pointer events handed to lists of handlers, one list per entry, for widgets that handle raw pointer
// input themselves (the on-screen steering wheel registers pointer down, drag and up). Entries run in the order
// added; several entries may share a type. An event trigger takes every pointer event for its object, so a button
// above it in the hierarchy gets none from there.

#include <cstdint>
#include <deque>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace bl {

enum class EventTriggerType : std::uint8_t { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public DragHandler {
 public:
  struct Entry {
    EventTriggerType type;
    UiEvent<PointerEventData&> callback;
  };

  // Appends an entry and returns its handler list.
  UiEvent<PointerEventData&>& addEntry(EventTriggerType type);
  template <class T>
  void addEntry(EventTriggerType type, T& owner, void (T::*method)(PointerEventData&)) {
    addEntry(type).add(owner, method);
  }
  const std::deque<Entry>& entries() const { return entries_; }

  void onPointerDown(PointerEventData& event) override { run(EventTriggerType::PointerDown, event); }
  void onPointerUp(PointerEventData& event) override { run(EventTriggerType::PointerUp, event); }
  void onPointerClick(PointerEventData& event) override { run(EventTriggerType::PointerClick, event); }
  void onBeginDrag(PointerEventData& event) override { run(EventTriggerType::BeginDrag, event); }
  void onDrag(PointerEventData& event) override { run(EventTriggerType::Drag, event); }
  void onEndDrag(PointerEventData& event) override { run(EventTriggerType::EndDrag, event); }

 private:
  void run(EventTriggerType type, PointerEventData& event);

  std::deque<Entry> entries_;  // stable: a handler may add entries while its list runs
};

}  // namespace bl
