/*
 * Tweens a plain double through its address, which must outlive the tween.
 */
#include "runtime/tween/Tweener.h"

namespace rt::prop {

TweenProp value(double* field, double to) {
    return {[field] { return *field; }, [field](double v) { *field = v; }, to};
}

}  // namespace rt::prop
