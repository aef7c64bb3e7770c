#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/colour.h"

namespace plat {

// The raster operations a shape is drawn with, by their numbers.
namespace drawmode {
constexpr int Blackness = 1;
constexpr int NotXorPen = 10;    // the band shows what lies under it in other colours
constexpr int CopyPen = 13;      // the shape's own colour
constexpr int MergePenNot = 14;  // the pen merged with the inverse of what lies under it
constexpr int Whiteness = 16;    // white, whatever the colour
}  // namespace drawmode

class ControlCollection;

enum class ControlKind { PictureBox, Timer, Label, Image, Shape, Line, ListBox };

// Values of the shape property.
enum ShapeStyle { ShapeRectangle = 0, ShapeCircle = 3 };

// One control of the window, retained: the screens set its properties, the
// canvas paints it. Positions and sizes are twips on the table surface.
//
// Properties that change a self-sizing label's size (caption, font, border)
// are set through setters so that the label stays fitted to its caption.
class Control {
public:
    Control(ControlCollection& owner, ControlKind kind, std::string name, int index);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    int index() const { return index_; }  // -1 when not an array element

    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool Visible = true;

    Colour BackColor = systemColour(15);
    Colour ForeColor = systemColour(18);
    int BackStyle = 1;  // 1 opaque, 0 transparent
    int Alignment = 0;  // 0 left, 1 right, 2 centre

    // Shapes and lines.
    int Shape = ShapeRectangle;
    Colour FillColor = 0;
    int FillStyle = 1;                 // 0 solid, 1 transparent
    int DrawMode = drawmode::CopyPen;  // the raster operation a shape is drawn with
    Colour BorderColor = systemColour(8);
    int BorderWidth = 1;  // pixels
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;

    // Images: the file whose picture is shown, stretched to the control.
    std::string Picture;

    // List boxes.
    std::vector<std::string> items;
    int ListIndex = -1;

    // Timer.
    int Interval = 0;

    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& caption);
    const std::string& FontName() const { return fontName_; }
    void setFontName(const std::string& name);
    float FontSize() const { return fontSize_; }
    void setFontSize(float size);
    bool FontBold() const { return fontBold_; }
    void setFontBold(bool bold);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);

    // Notes when the file was last written, so that a picture is read again
    // when the game loads a file that changed, and the disk need never be
    // asked while painting.
    void LoadPicture(const std::string& path);
    // The modification time of the picture's file as LoadPicture found it, in
    // nanoseconds since 1970; 0 when unknown (set directly, or no such file).
    std::int64_t pictureFileTime() const { return pictureFileTime_; }

    // 0 brings the control to the front of the stacking order, 1 sends it to the back.
    void ZOrder(int position);
    // Draws the window now instead of at the end of the current event.
    void Refresh();

    // Every property of `other` but the visibility, identity and stacking.
    void copyPropertiesFrom(const Control& other);

private:
    void fitCaption();

    ControlCollection& owner_;
    ControlKind kind_;
    std::string name_;
    int index_;
    std::string caption_;
    std::string fontName_ = "Arial";
    float fontSize_ = 9.75f;
    bool fontBold_ = true;
    int borderStyle_ = 0;
    bool autoSize_ = false;
    std::int64_t pictureFileTime_ = 0;
};

}  // namespace plat
