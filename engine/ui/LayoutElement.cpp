/*
 * Hands the element's settings to a field visitor under string names; the size getters return
 * these same members, so a value the visitor writes shows at the next query.
 */
#include "engine/ui/LayoutElement.h"

namespace engine {

void LayoutElement::Fields(FieldVisitor& f) {
    f.Field("ignoreLayout", ignoreLayout);
    f.Field("minWidth", minWidth);
    f.Field("minHeight", minHeight);
    f.Field("preferredWidth", preferredWidth);
    f.Field("preferredHeight", preferredHeight);
    f.Field("flexibleWidth", flexibleWidth);
    f.Field("flexibleHeight", flexibleHeight);
    f.Field("layoutPriority", layoutPriority);
}

}  // namespace engine
