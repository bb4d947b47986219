#pragma once
// The soft keys of a form, assembled from its registered menu providers with
// the captions of its language.
#include "skin/controls/menu_item.h"

namespace skinner {

class Form;

void build_soft_key_left(Form& form, MenuItem& item);
void build_soft_key_right(Form& form, MenuItem& item);

}  // namespace skinner
