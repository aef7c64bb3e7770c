/*
 * Keeps the window's controls in two orders. controls_ owns each control in creation order for the
 * walk by index. stacking_ holds the same pointers back to front for painting. ControlArray builds
 * on add: design elements go behind everything, and loaded elements are placed just in front of a
 * neighbour and then filled from element 0. Stacking moves find the control by linear search and
 * throw logic_error for one that is not in this collection.
 */
#include "platform/window/control_collection.h"

#include <algorithm>
#include <stdexcept>

namespace plat {

Control& ControlCollection::add(ControlKind kind, const std::string& name, int index,
                                const Control* inFrontOf) {
    controls_.push_back(std::make_unique<Control>(*this, kind, name, index));
    Control* c = controls_.back().get();
    if (inFrontOf != nullptr) {
        // Inserting after the neighbour puts the new control one step nearer the front. With
        // stacking [A, B, C] and inFrontOf B at position 1, it goes to position 2, giving [A, B,
        // new, C].
        stacking_.insert(stacking_.begin() + static_cast<long>(stackPosition(*inFrontOf)) + 1, c);
    } else {
        stacking_.insert(stacking_.begin(), c);
    }
    return *c;
}

size_t ControlCollection::stackPosition(const Control& c) const {
    auto it = std::find(stacking_.begin(), stacking_.end(), &c);
    if (it == stacking_.end()) throw std::logic_error("control not in this window");
    return static_cast<size_t>(it - stacking_.begin());
}

void ControlCollection::bringToFront(const Control& c) {
    size_t pos = stackPosition(c);
    Control* p = stacking_[pos];
    stacking_.erase(stacking_.begin() + static_cast<long>(pos));
    stacking_.push_back(p);
}

void ControlCollection::sendToBack(const Control& c) {
    size_t pos = stackPosition(c);
    Control* p = stacking_[pos];
    stacking_.erase(stacking_.begin() + static_cast<long>(pos));
    stacking_.insert(stacking_.begin(), p);
}

Control& ControlArray::design(ControlKind kind, int index) {
    Control& c = owner_->add(kind, name_, index);
    // Growing the vector leaves nullptr gaps at skipped indices, and exists() treats these as
    // absent.
    if (static_cast<int>(elements_.size()) <= index)
        elements_.resize(static_cast<size_t>(index) + 1);
    elements_[static_cast<size_t>(index)] = &c;
    return c;
}

Control& ControlArray::Load(int index) {
    if (exists(index)) throw std::logic_error(name_ + ": element already loaded");
    // Throws out_of_range when element 0 does not exist, before anything is added.
    const Control& first = (*this)(0);
    const Control* below = &first;
    // Looks downward for the nearest loaded element below index, stopping above 0. Loading 5 with
    // 1 and 3 present stacks it in front of 3; with none present, it goes in front of element 0.
    for (int i = index - 1; i > 0; --i) {
        if (exists(i)) {
            below = elements_[static_cast<size_t>(i)];
            break;
        }
    }
    Control& c = owner_->add(first.kind(), name_, index, below);
    c.copyPropertiesFrom(first);
    // copyPropertiesFrom leaves Visible at its default true, so the new element is hidden
    // explicitly here.
    c.Visible = false;
    if (static_cast<int>(elements_.size()) <= index)
        elements_.resize(static_cast<size_t>(index) + 1);
    elements_[static_cast<size_t>(index)] = &c;
    return c;
}

bool ControlArray::exists(int index) const {
    return index >= 0 && index < static_cast<int>(elements_.size()) &&
           elements_[static_cast<size_t>(index)] != nullptr;
}

Control& ControlArray::operator()(int index) const {
    if (!exists(index)) {
        throw std::out_of_range(name_ + "(" + std::to_string(index) + ") does not exist");
    }
    return *elements_[static_cast<size_t>(index)];
}

}  // namespace plat
