/*
 * Copies the three option sets from another touch manager; a null or different source goes to the
 * base's Assign.
 */
#include "platform/vcl/TouchManager.h"

void TTouchManager::Assign(const TPersistent* source) {
  const auto* touch = dynamic_cast<const TTouchManager*>(source);
  if (!touch) return TPersistent::Assign(source);
  InteractiveGestures = touch->InteractiveGestures;
  InteractiveGestureOptions = touch->InteractiveGestureOptions;
  TabletOptions = touch->TabletOptions;
}
