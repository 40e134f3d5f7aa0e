// The renderer's one vertex path (hidden, never exported).
//
// Every drawing call places its vertices on the CPU (the object transform's
// rotation and pivot, the text's rotation, scale and pen) and writes them
// into one sink, rlgl style: begin(kind, texture, size, count), then
// texcoord / color / vertex, and done() when the call ends.
//
// Default mode: done() draws what the call wrote through the back-end, alone,
// and puts GL back as the call's header comment says. Batching mode
// (rynGraphicsSetBatching): runs gather until anything about the next draw
// differs (the texture, the kind, the point size or line width) or another
// operation needs what was drawn; such operations call batchDraw() first.
//
// State a call sets (blending, the program, the colour, the sizes it leaves)
// goes through the back-end's cache; in the default mode the cache is
// forgotten at the end of every call, so each call sets what it needs.
#ifndef RYN_RYNCORE_BATCH_INTERNAL_H
#define RYN_RYNCORE_BATCH_INTERNAL_H

#include <cstdint>

#include "ryncore/render/rynbackend_internal.h"
#include "ryntypes.h"

namespace ryn::graphics {

using render::Kind;
using render::Texture;
using render::Vertex;

// The object transform on the CPU: local (x, y) turned by the rotation the
// transform builder would use, then moved to (px, py); the same terms, in
// the same order, as the driver's matrix product.
struct Placement {
    float c = 1.0f;
    float s = 0.0f;
    float px = 0.0f;
    float py = 0.0f;
    void place(Vertex& v, float x, float y) const {
        v.x = c * x + -s * y + px;
        v.y = s * x + c * y + py;
    }
};
Placement placement(float px, float py, float rotation);

bool batching();

void shapeColor(const Vertex* at, const rynColor& color);

// The vertices of one shape, written in order: texcoord() and color() apply
// to the next vertex() (the coordinates stay until changed; a colour holds
// for that vertex only, the others take the current colour).
class Shape {
  public:
    explicit Shape(Vertex* at) : at_(at) {}
    void texcoord(float u, float v) {
        u_ = u;
        v_ = v;
    }
    void color(const rynColor& c) { shapeColor(at_, c); }
    void vertex(float x, float y) { *at_++ = Vertex{x, y, u_, v_}; }
    void vertex(const Placement& at, float x, float y) {
        at.place(*at_, x, y);
        at_->u = u_;
        at_->v = v_;
        ++at_;
    }

  private:
    Vertex* at_;
    float u_ = 0.0f;
    float v_ = 0.0f;
};

// Room for exactly count vertices of one shape. Draws the pending run first
// when it cannot take them.
Shape begin(Kind kind, Texture texture, float size, int count);

// The end of a drawing call (and of the calls that set state a draw uses):
// in the default mode, draws the call's vertices and hands GL back.
void done();

// Calls done() when the drawing call returns, whichever way it returns.
struct Call {
    Call() = default;
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    ~Call() { done(); }
};

// Draws the pending run, if any.
void batchDraw();

// The current colour (read from GL when not known).
const rynColor& currentColor();
void setCurrentColor(float r, float g, float b, float a);

// What the last call that set them left, for calls that draw with it.
float lineWidthLeft();
float pointSizeLeft();
void setLineWidthLeft(float width);
void setPointSizeLeft(float size);

// State through the back-end's cache (drawing what is pending first when it
// changes).
void setBlend(bool enabled, uint32_t source, uint32_t destination);
void useProgram(uint32_t program);
// A texture was bound, or a texture target enabled or disabled, outside the
// cache; the program in use was changed outside it.
void forgetTextures();
void forgetProgram();

// rynGraphicsInit and rynGraphicsDeInit.
void batchInit();
void batchDeInit();

} // namespace ryn::graphics

#endif
