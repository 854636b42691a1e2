/*
 * Empties the begin, drag and end events together, dropping their subscribers at once.
 */
#include "frame/ui/widgets/DragHandler.h"

void DragHandler::ResetDelegates() {
    OnBeginDragDelegate.Clear();
    OnDragDelegate.Clear();
    OnEndDragDelegate.Clear();
}
