/*
 * Makes the root item, owned by the menu, and links it back so that GetParentMenu can find the
 * menu.
 */
#include "platform/vcl/Menu.h"

TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(NewComponent<TMenuItem>(this)) { FItems->FMenu = this; }
