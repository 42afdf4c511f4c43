#include "FieldHint.h"

#include "GameField.h"

void FieldHint::update(float) {}

void FieldHint::reset() {
    if (mField)
        mField->setIdleTime(0.0f);
}
