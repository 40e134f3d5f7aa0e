// The post-process programs: one pass-through vertex program and seven
// fragment programs over the scene picture. They read the picture from
// texture unit 0 (a sampler left unset is unit 0) and need no uniform; the
// neighbour offsets are sized for the game's 1024 x 512 scene target.
#include "art.h"

namespace rsc {

namespace {

// Supplies what the fragment programs below read: the texture coordinate, and the vertex colour,
// which reaches them as gl_Color. Each of them multiplies its result by that colour, so the colour
// set when drawing tints or fades the effect.
const char* kVertex = R"(// Passes position, colour and texture coordinates through unchanged.
void main()
{
    gl_Position = ftransform();
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
}
)";

// The three weights add up to 1, so white stays white and greys keep their value, while pure green
// comes out as 0.587. Alpha passes through.
const char* kGrayscale = R"(// Luminance only.
uniform sampler2D scene;

void main()
{
    vec4 c = texture2D(scene, gl_TexCoord[0].st);
    float y = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(y, y, y, c.a) * gl_Color;
}
)";

// The weights, 5 for the middle and -1 for each of four neighbours, add up to 1. A flat area is
// therefore unchanged (0.5 * 5 - 2.0 = 0.5) and differences grow. The clamp catches the overshoot
// at hard edges.
const char* kSharpen = R"(// Sharpens: the pixel against its four neighbours.
uniform sampler2D scene;
const vec2 texel = vec2(1.0 / 1024.0, 1.0 / 512.0);

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec4 c = texture2D(scene, uv);
    vec4 n = texture2D(scene, uv + vec2(0.0, texel.y))
           + texture2D(scene, uv - vec2(0.0, texel.y))
           + texture2D(scene, uv + vec2(texel.x, 0.0))
           + texture2D(scene, uv - vec2(texel.x, 0.0));
    vec3 s = clamp(c.rgb * 5.0 - n.rgb, 0.0, 1.0);
    gl_FragColor = vec4(s, c.a) * gl_Color;
}
)";

// Nine samples, two texels apart on both axes, reach eight texels each way. The weights fall off
// linearly and add up to 1 (0.2 + 2 * 0.4), so the overall brightness is kept; changing one means
// rebalancing the others.
const char* kDiagonalBlur = R"(// Smears the picture along the rising diagonal.
uniform sampler2D scene;
const vec2 texel = vec2(1.0 / 1024.0, 1.0 / 512.0);

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 dir = texel * 2.0;
    vec4 sum = texture2D(scene, uv) * 0.2;
    sum += (texture2D(scene, uv + dir) + texture2D(scene, uv - dir)) * 0.16;
    sum += (texture2D(scene, uv + dir * 2.0) + texture2D(scene, uv - dir * 2.0)) * 0.12;
    sum += (texture2D(scene, uv + dir * 3.0) + texture2D(scene, uv - dir * 3.0)) * 0.08;
    sum += (texture2D(scene, uv + dir * 4.0) + texture2D(scene, uv - dir * 4.0)) * 0.04;
    gl_FragColor = sum * gl_Color;
}
)";

// The colour alone is flipped; alpha is passed on, so coverage does not invert with it.
const char* kInverted = R"(// The negative.
uniform sampler2D scene;

void main()
{
    vec4 c = texture2D(scene, gl_TexCoord[0].st);
    gl_FragColor = vec4(1.0 - c.rgb, c.a) * gl_Color;
}
)";

// Compares the upper left neighbour with the lower right one. Equal neighbours give 0.5, the mid
// grey, and a brightness difference of 0.25 already reaches black or white. Alpha is written as 1,
// whatever the picture holds.
const char* kEmboss = R"(// Relief: light from the upper left, on grey.
uniform sampler2D scene;
const vec2 texel = vec2(1.0 / 1024.0, 1.0 / 512.0);

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec4 a = texture2D(scene, uv + vec2(-texel.x, texel.y));
    vec4 b = texture2D(scene, uv + vec2(texel.x, -texel.y));
    float d = dot(a.rgb - b.rgb, vec3(0.299, 0.587, 0.114));
    float v = clamp(0.5 + d * 2.0, 0.0, 1.0);
    gl_FragColor = vec4(v, v, v, 1.0) * gl_Color;
}
)";

const char* kMultiplier =
    R"(// The picture multiplied by itself and brightened: deeper shadows, hotter lights.
uniform sampler2D scene;

void main()
{
    vec4 c = texture2D(scene, gl_TexCoord[0].st);
    vec3 m = clamp(c.rgb * c.rgb * 2.2, 0.0, 1.0);
    gl_FragColor = vec4(m, c.a) * gl_Color;
}
)";

// Distances are measured with x stretched by the aspect so that the ring is round on screen, and
// the direction is squeezed back before it is used on texture coordinates. The effect is full at
// distance 0.3 and gone at 0.24 and 0.36. Because k changes sign at 0.3, the inner half samples
// further out and the outer half further in. The tiny offset inside normalize avoids a zero vector
// at the exact centre.
const char* kShockWave =
    R"(// A ring of displaced, brightened picture around the middle of the screen.
uniform sampler2D scene;
const vec2 centre = vec2(0.5, 0.5);
const float aspect = 1.28;   // the scene fills a 1024 x 800 screen
const float radius = 0.3;
const float width = 0.06;
const float strength = 0.03;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 d = uv - centre;
    vec2 da = vec2(d.x * aspect, d.y);
    float dist = length(da);
    float k = (dist - radius) / width;
    float ring = 1.0 - smoothstep(0.0, 1.0, abs(k));
    vec2 dir = normalize(da + vec2(0.00001, 0.0));
    dir.x /= aspect;
    vec2 warped = uv - dir * strength * ring * k;
    vec4 c = texture2D(scene, warped);
    c.rgb += vec3(0.12, 0.14, 0.18) * ring;
    gl_FragColor = c * gl_Color;
}
)";

} // namespace

// The strings go out as they stand, with their leading comment line, since each raw literal starts
// right after its bracket.
void makeShaders(Output& out) {
    out.file("GLSLScript/fixed.vert", kVertex);
    out.file("GLSLScript/grayscale.frag", kGrayscale);
    out.file("GLSLScript/sharpen.frag", kSharpen);
    // The game names the diagonal blur's file this way.
    out.file("GLSLScript/diognalblur.frag", kDiagonalBlur);
    out.file("GLSLScript/inverted.frag", kInverted);
    out.file("GLSLScript/emboss.frag", kEmboss);
    out.file("GLSLScript/multiplier.frag", kMultiplier);
    out.file("GLSLScript/shockwave.frag", kShockWave);
}

} // namespace rsc
