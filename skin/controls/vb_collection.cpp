/*
 * Holds the out-of-line fatal report that VBCollection's index check calls for a position outside
 * the collection.
 */
#include "skin/controls/vb_collection.h"

#include "platform/services/log.h"

namespace skinner {

void report_bad_collection_index() {
    platform::report_fatal_error(u"VBCollection::operator[]", u"pos is invalid");
}

}  // namespace skinner
