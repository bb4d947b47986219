#pragma once
// Loads the bitmaps of one picture key: from entries of the stored archive the
// skin lies in, or from files in the skin's folder; with its one-bit ("_1") or
// alpha ("_8") mask; pre-scaled ("_x2") or enlarged to the skin's scale.
#include "skin/picture/bitmap_rep.h"

namespace skinner {

// Never fails as such: a picture without a colour bitmap comes back with an
// empty colour surface. Logs what the loader of the skin engine always logs.
BitmapRep load_bitmaps(const BitmapKey& key);

}  // namespace skinner
