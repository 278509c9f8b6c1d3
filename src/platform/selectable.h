// Lifetime of the drawing objects a surface selects (pens, brushes), shared by the platform
// implementations: a stock object never dies; any other object deleted while a surface still holds
// it lives on until it is deselected, as the system's objects do. Each object type carries the
// fields `stock`, `deleted` and `selected` (the number of surfaces holding it).
#pragma once

namespace tavrel {

template <typename T>
void ReleaseIfUnused(T* object) {
    if (object && !object->stock && object->deleted && object->selected == 0) delete object;
}

template <typename T>
void DeleteSelectable(T* object) {
    if (object == nullptr || object->stock) return;
    object->deleted = true;
    ReleaseIfUnused(object);
}

// Puts `object` into `slot` and gives back what was there (null when `object` is null: nothing
// changes then).
template <typename T>
T* SelectInto(T*& slot, T* object) {
    if (object == nullptr) return nullptr;
    T* old = slot;
    ++object->selected;
    slot = object;
    if (old) {
        --old->selected;
        ReleaseIfUnused(old);
    }
    return old;
}

}  // namespace tavrel
