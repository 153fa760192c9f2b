#include "platform/ui/EventTrigger.h"

namespace bl {

UiEvent<PointerEventData&>& EventTrigger::addEntry(EventTriggerType type) {
  entries_.emplace_back(type);
  return entries_.back().callback;
}

void EventTrigger::run(EventTriggerType type, PointerEventData& event) {
  // By index: a handler may add entries.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].type == type) entries_[i].callback.invoke(event);
  }
}

}  // namespace bl
