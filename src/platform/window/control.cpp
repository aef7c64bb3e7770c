/*
 * Implements the retained control. The caption, font, border and auto-size setters each store
 * their value and then refit a self-sizing label using the owning collection's text measurer.
 * Stacking changes and immediate repaints are handed to the owning ControlCollection. LoadPicture
 * records the file's modification time next to the path. ControlArray::Load uses
 * copyPropertiesFrom to make a loaded element a copy of element 0.
 */
#include "platform/window/control.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/window/control_collection.h"

namespace plat {

namespace {
// A single border adds a pixel on each side of the caption.
constexpr float kBorderTwips = 2 * 15;
}  // namespace

Control::Control(ControlCollection& owner, ControlKind kind, std::string name, int index)
    : owner_(owner), kind_(kind), name_(std::move(name)), index_(index) {}

void Control::setCaption(const std::string& caption) {
    caption_ = caption;
    fitCaption();
}

void Control::setFontName(const std::string& name) {
    fontName_ = name;
    fitCaption();
}

void Control::setFontSize(float size) {
    fontSize_ = size;
    fitCaption();
}

void Control::setFontBold(bool bold) {
    fontBold_ = bold;
    fitCaption();
}

void Control::setBorderStyle(int style) {
    borderStyle_ = style;
    fitCaption();
}

void Control::setAutoSize(bool on) {
    autoSize_ = on;
    fitCaption();
}

// Only a Label with AutoSize on is resized; any other kind, or AutoSize off, keeps its Width and
// Height. A single border (style 1) adds 30 twips to both, so a caption measured 600x225 becomes
// 630x255.
void Control::fitCaption() {
    if (!autoSize_ || kind_ != ControlKind::Label) return;
    TextSize s = owner_.measurer().measure(caption_, fontName_, fontSize_, fontBold_);
    float border = borderStyle_ == 1 ? kBorderTwips : 0;
    Width = s.width + border;
    Height = s.height + border;
}

void Control::LoadPicture(const std::string& path) {
    Picture = path;
    std::error_code error;
    // The error_code overload keeps a missing or unreadable file from throwing: Picture is still
    // set and the time falls to 0.
    const auto written = std::filesystem::last_write_time(path, error);
    // Since 1970, so that any real file is later than the 0 of "unknown".
    pictureFileTime_ = error ? 0
                             : std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::file_clock::to_sys(written).time_since_epoch())
                                   .count();
}

// Any position other than 0 sends the control to the back, not only 1.
void Control::ZOrder(int position) {
    if (position == 0) {
        owner_.bringToFront(*this);
    } else {
        owner_.sendToBack(*this);
    }
}

void Control::Refresh() {
    owner_.refresh(*this);
}

// Private fields are assigned directly, so no refit runs on the copy. Visible, kind, name, index
// and owner keep their own values.
void Control::copyPropertiesFrom(const Control& o) {
    Left = o.Left;
    Top = o.Top;
    Width = o.Width;
    Height = o.Height;
    BackColor = o.BackColor;
    ForeColor = o.ForeColor;
    BackStyle = o.BackStyle;
    Alignment = o.Alignment;
    Shape = o.Shape;
    FillColor = o.FillColor;
    FillStyle = o.FillStyle;
    DrawMode = o.DrawMode;
    BorderColor = o.BorderColor;
    BorderWidth = o.BorderWidth;
    X1 = o.X1;
    Y1 = o.Y1;
    X2 = o.X2;
    Y2 = o.Y2;
    Picture = o.Picture;
    pictureFileTime_ = o.pictureFileTime_;
    items = o.items;
    ListIndex = o.ListIndex;
    Interval = o.Interval;
    caption_ = o.caption_;
    fontName_ = o.fontName_;
    fontSize_ = o.fontSize_;
    fontBold_ = o.fontBold_;
    borderStyle_ = o.borderStyle_;
    autoSize_ = o.autoSize_;
}

}  // namespace plat
