#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/control.h"
#include "platform/window/text_measurer.h"

namespace plat {

// Every control of the window: the walk by index (`Controls`) and the stacking
// order in which the canvas paints them.
class ControlCollection {
public:
    explicit ControlCollection(const TextMeasurer& measurer) : measurer_(measurer) {}

    // A new control, last in the walk. `inFrontOf`, when given, places it just
    // in front of that control; otherwise it goes behind every other control,
    // so that controls added in design order stack with the first on top.
    Control& add(ControlKind kind, const std::string& name, int index = -1,
                 const Control* inFrontOf = nullptr);

    int Count() const { return static_cast<int>(controls_.size()); }
    Control& at(int i) const { return *controls_.at(static_cast<size_t>(i)); }

    // Back to front.
    const std::vector<Control*>& stacking() const { return stacking_; }
    void bringToFront(const Control& c);
    void sendToBack(const Control& c);

    const TextMeasurer& measurer() const { return measurer_; }

    // Called by a control's Refresh(); the canvas paints it, and whatever
    // else has changed, at once.
    std::function<void(const Control&)> onRefresh;
    void refresh(const Control& c) const {
        if (onRefresh) onRefresh(c);
    }

private:
    size_t stackPosition(const Control& c) const;

    const TextMeasurer& measurer_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> stacking_;
};

// A control array: elements by index, element 0 (and any other designed
// element) made at design, the rest loaded at run time as copies of element 0.
class ControlArray {
public:
    ControlArray() = default;
    ControlArray(ControlCollection& owner, std::string name)
        : owner_(&owner), name_(std::move(name)) {}

    // Adds a design element.
    Control& design(ControlKind kind, int index);
    // Creates element `index` as a hidden copy of element 0, stacked just in
    // front of the element loaded before it.
    Control& Load(int index);

    bool exists(int index) const;
    // Throws std::out_of_range for an element that does not exist.
    Control& operator()(int index) const;
    int UBound() const { return static_cast<int>(elements_.size()) - 1; }

private:
    ControlCollection* owner_ = nullptr;
    std::string name_;
    std::vector<Control*> elements_;  // by index; nullptr for a gap
};

}  // namespace plat
