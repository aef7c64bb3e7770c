#include "platform/window/change_tracker.h"

#include <algorithm>

namespace plat {

namespace {

// The picture box is the table itself: its colour is the ground whether or not
// it is visible. A timer is never drawn.
bool isDrawn(const Control& c) {
    if (c.kind() == ControlKind::PictureBox) return true;
    return c.Visible && c.kind() != ControlKind::Timer;
}

}  // namespace

ChangeTracker::Properties<ChangeTracker::Ref> ChangeTracker::drawnProperties(const Control& c) {
    return {c.Visible,
            c.Left,
            c.Top,
            c.Width,
            c.Height,
            c.BackColor,
            c.ForeColor,
            c.BackStyle,
            c.Alignment,
            c.Shape,
            c.FillColor,
            c.FillStyle,
            c.DrawMode,
            c.BorderColor,
            c.BorderWidth,
            c.X1,
            c.Y1,
            c.X2,
            c.Y2,
            c.Picture,
            c.pictureFileTime(),
            c.items,
            c.ListIndex,
            c.Caption(),
            c.FontName(),
            c.FontSize(),
            c.FontBold(),
            c.BorderStyle(),
            c.AutoSize()};
}

QRegion ChangeTracker::changes(const ControlCollection& controls, const Bounds& bounds) {
    const size_t count = static_cast<size_t>(controls.Count());
    for (size_t i = entries_.size(); i < count; ++i) {
        index_[&controls.at(static_cast<int>(i))] = i;
    }
    entries_.resize(std::max(entries_.size(), count));

    QRegion changed;
    for (size_t i = 0; i < count; ++i) {
        const Control& c = controls.at(static_cast<int>(i));
        Entry& e = entries_[i];
        const bool drawn = isDrawn(c);
        // Hidden before and now: whatever changed does not show.
        if (e.known && !e.drawn && !drawn) continue;
        const Properties<Ref> now = drawnProperties(c);
        if (e.known && e.properties == now) continue;
        if (e.known && e.drawn) changed += e.bounds;
        e.known = true;
        e.drawn = drawn;
        e.properties = now;
        e.bounds = drawn ? bounds(c) : QRect();
        changed += e.bounds;
    }
    if (controls.stacking() != stacking_) {
        changed += restacked(controls.stacking());
        stacking_ = controls.stacking();
    }
    return changed;
}

// The controls that kept their order among themselves look the same where
// they overlap; only a control that changed places with another may look
// different, and only inside its own bounds. Of the ways to explain the new
// order, the one that keeps the most area in place is taken: for a control
// brought to the front or sent to the back, that control alone moved (unless
// it covers more than all it passed). The picture box is the ground under
// every control wherever it stands.
QRegion ChangeTracker::restacked(const std::vector<Control*>& order) {
    std::unordered_map<const Control*, size_t> before;
    for (size_t i = 0; i < stacking_.size(); ++i) before[stacking_[i]] = i;
    std::vector<const QRect*> bounds;
    std::vector<size_t> places;
    for (const Control* c : order) {
        if (c->kind() == ControlKind::PictureBox || c->kind() == ControlKind::Timer) continue;
        if (auto it = before.find(c); it != before.end()) {
            bounds.push_back(&entries_[index_.at(c)].bounds);
            places.push_back(it->second);
        }
    }

    // The heaviest run of rising old places, weighed by area; a few hundred
    // controls, and only when the order changed.
    const size_t n = places.size();
    std::vector<long long> kept(n);
    std::vector<long> previous(n, -1);
    long last = -1;
    for (size_t i = 0; i < n; ++i) {
        const long long weight =
            1 + static_cast<long long>(bounds[i]->width()) * bounds[i]->height();
        kept[i] = weight;
        for (size_t j = 0; j < i; ++j) {
            if (places[j] < places[i] && kept[j] + weight > kept[i]) {
                kept[i] = kept[j] + weight;
                previous[i] = static_cast<long>(j);
            }
        }
        if (last < 0 || kept[i] > kept[static_cast<size_t>(last)]) last = static_cast<long>(i);
    }
    std::vector<bool> stayed(n, false);
    for (long i = last; i >= 0; i = previous[static_cast<size_t>(i)]) {
        stayed[static_cast<size_t>(i)] = true;
    }

    QRegion moved;
    for (size_t i = 0; i < n; ++i) {
        if (!stayed[i]) moved += *bounds[i];
    }
    return moved;
}

void ChangeTracker::forget() {
    entries_.clear();
    index_.clear();
    stacking_.clear();
}

}  // namespace plat
