/*
 * Ties the two hand references to their scene field names.
 */
#include "workshop/Hand.h"

#include "engine/scene/FieldVisitor.h"

void Hand::VisitFields(engine::FieldVisitor& f) {
    f.Object("hand_l", hand_l);
    f.Object("hand_r", hand_r);
}
