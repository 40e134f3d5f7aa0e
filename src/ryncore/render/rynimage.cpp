// Images and sprites: pictures (TGA, PNG, JPEG, WebP) as textures in the
// shared image registry, drawn as textured quads placed, rotated and cropped
// by the caller.
#include "ryncore.h"
#include "rynutil.h"

#include <GL/glew.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/rynregistry.h"
#include "ryncore/render/rynbackend_internal.h"
#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/render/ryncamera_internal.h"
#include "ryncore/rynfilesystem_internal.h"
#include "ryncore/render/rynimage_internal.h"
#include "ryncore/rynpicture_internal.h"
#include "ryncore/ryntga_internal.h"

namespace {

using ryn::graphics::Image;
using ryn::graphics::kDefaultPivot;
using ryn::graphics::kMaxSpriteFrames;

constexpr rynRect kWholePicture = {0.0f, 0.0f, 1.0f, 1.0f};

struct State {
    // Drawn from many times a frame: found through an index and the last
    // record found (games draw the same picture many times in a row);
    // lookups by name walk.
    ryn::Registry<Image, ryn::RegistryLookup::Indexed> images;
    // Images, sprites, point sprites and render-target pictures count
    // together; never reset: identifiers are never reused.
    int32_t nextID = 0;
} state;

bool isPowerOfTwo(int width, int height) {
    return rynMathIsPowerTwo(static_cast<float>(width)) &&
           rynMathIsPowerTwo(static_cast<float>(height));
}

GLenum targetOf(const Image* image) {
    return image->isPowerOfTwo ? GL_TEXTURE_2D : ryn::render::backend().otherSizes;
}

// A frame past the record's capacity has no texture, like any frame the
// sprite lacks.
GLuint frameTexture(const Image* image, int frame) {
    return frame >= 0 && frame < kMaxSpriteFrames ? image->textures[frame] : 0;
}

// Takes the read picture into frame; a file that was rejected leaves the
// frame without a texture and the sizes as they were.
void takeFrame(Image* image, int frame, rynTgaImage* tga) {
    if (tga->pixels == nullptr) {
        return;
    }
    image->width = tga->width;
    image->height = tga->height;
    image->textures[frame] =
        ryn::graphics::imageUploadTexture(tga->width, tga->height, tga->bytesPerPixel, tga->pixels);
    image->isPowerOfTwo = isPowerOfTwo(tga->width, tga->height);
    std::free(tga->pixels);
    tga->pixels = nullptr;
}

// The resource names of a sprite folder's frames: its TGA, PNG, JPEG and WebP
// files in name order (the listing's), mixed as they come, at most
// kMaxSpriteFrames (the record holds no more). "Ship" names the same folder
// as "Ship/", and "" the resource folder itself. Entries that are no regular
// files, such as a sub-folder named "x.tga", are no frames.
std::vector<std::string> framePaths(const char* folderName) {
    std::vector<std::string> paths;
    const int names = rynLinkedListCreate();
    // Every entry, filtered here: one listing keeps all formats in one order.
    rynFileSystemQueryFiles(folderName, names, "");
    std::string folder;
    if (rynLinkedListSize(names) > 0) {
        folder = folderName;
        const char last = folder.empty() ? '/' : folder.back();
        if (last != '/' && last != '\\') {
            folder += '/';
        }
    }
    for (void* p = rynLinkedListGetFirst(names); p != nullptr; p = rynLinkedListGetNext(names)) {
        // No fixed buffer: a path too long to open is refused by the reader,
        // as a picture that cannot be opened is.
        std::string path = folder + static_cast<const char*>(p);
        if (paths.size() < static_cast<size_t>(kMaxSpriteFrames) &&
            ryn::graphics::isPictureName(static_cast<const char*>(p)) &&
            ryn::filesystem::isRegularFile(path.c_str())) {
            paths.push_back(std::move(path));
        }
        std::free(p);
    }
    rynLinkedListDestroy(names);
    return paths;
}

void setWrap(const Image* image, int frame, bool scrollable) {
    // Rectangle textures only clamp (asking them to repeat is a GL error), and
    // pictures of other sizes clamp on every back-end alike.
    if (scrollable && !image->isPowerOfTwo) {
        return;
    }
    // The wrap mode is read when the pending run is drawn.
    ryn::graphics::batchDraw();
    ryn::render::backend().setTextureRepeat(ryn::graphics::imageTexture(image, frame), scrollable);
}

} // namespace

namespace ryn::graphics {

void imagesInit() {
    state.images.open();
}

void imagesDeInit() {
    if (state.images.isOpen()) {
        state.images.releaseAll();
    }
}

Image* imageAdd() {
    return state.images.create(state.nextID++);
}

void imageRemove(Image* image) {
    state.images.remove(image);
}

Image* imageFind(int imgID) {
    return state.images.find(imgID);
}

Image* imageFindByName(const char* name) {
    if (!state.images.isOpen()) {
        return nullptr;
    }
    return state.images.findIf([name](const Image& image) {
        return image.name != nullptr && rynStringEquals(image.name, name);
    });
}

Image* imageCreate(const char* fileName) {
    if (Image* found = imageFindByName(fileName)) {
        return found;
    }
    Image* image = imageAdd();
    image->name = fileName;
    image->frameCount = 1;
    rynTgaImage tga;
    pictureRead(fileName, &tga);
    takeFrame(image, 0, &tga);
    return image;
}

uint32_t imageUploadTexture(int width, int height, int colorType, const void* pixels) {
    // The texture may be sampled by what is pending only once it exists.
    batchDraw();
    // Only render targets pass other byte counts, and no pixels with them.
    const render::Pixels format = colorType == 3 ? render::Pixels::Rgb : render::Pixels::Rgba;
    return render::backend().createTexture(width, height, format, pixels, false).name;
}

Texture imageTexture(const Image* image, int frame) {
    return Texture{targetOf(image), frameTexture(image, frame)};
}

} // namespace ryn::graphics

extern "C" {

int rynGraphicsCreateImg(const char* fileName) {
    return ryn::graphics::imageCreate(fileName)->id;
}

void rynGraphicsDestroyImg(int imgID) {
    // Only the record goes; its textures stay until the context does (see
    // imageRemove).
    if (Image* image = ryn::graphics::imageFind(imgID)) {
        ryn::graphics::imageRemove(image);
    }
}

int rynGraphicsCreateSprite(const char* folderName) {
    if (Image* found = ryn::graphics::imageFindByName(folderName)) {
        return found->id;
    }
    Image* image = ryn::graphics::imageAdd();
    image->name = folderName;
    const std::vector<std::string> paths = framePaths(folderName);
    image->frameCount = static_cast<int32_t>(paths.size());
    for (int frame = 0; frame < image->frameCount; ++frame) {
        rynTgaImage tga;
        ryn::graphics::pictureRead(paths[static_cast<size_t>(frame)].c_str(), &tga);
        takeFrame(image, frame, &tga);
    }
    return image->id;
}

void rynGraphicsDestroySprite(int imgID) {
    rynGraphicsDestroyImg(imgID);
}

int rynGraphicsGetCountOfImgInSprite(int imgID) {
    const Image* image = ryn::graphics::imageFind(imgID);
    return image != nullptr ? image->frameCount : 0;
}

void rynGraphicsSetImgUVScrollable(int imgID, bool scrollable) {
    const Image* image = ryn::graphics::imageFind(imgID);
    if (image == nullptr) {
        return;
    }
    setWrap(image, 0, scrollable);
}

void rynGraphicsSetSpriteUVScrollable(int imgID, bool scrollable) {
    const Image* image = ryn::graphics::imageFind(imgID);
    if (image == nullptr) {
        return;
    }
    for (int frame = 0; frame < image->frameCount; ++frame) {
        setWrap(image, frame, scrollable);
    }
}

void rynGraphicsRenderImg0(int imgID, const rynRect* rect) {
    rynGraphicsRenderSprite5(imgID, 0, rect, &kWholePicture, 0.0f, &kDefaultPivot);
}

void rynGraphicsRenderImg1(int imgID, const rynRect* rect, float rotation) {
    rynGraphicsRenderSprite5(imgID, 0, rect, &kWholePicture, rotation, &kDefaultPivot);
}

void rynGraphicsRenderImg2(int imgID, const rynRect* rect, const rynRect* uv) {
    rynGraphicsRenderSprite5(imgID, 0, rect, uv, 0.0f, &kDefaultPivot);
}

void rynGraphicsRenderImg3(int imgID, const rynRect* rect, const rynRect* uv, float rotation) {
    rynGraphicsRenderSprite5(imgID, 0, rect, uv, rotation, &kDefaultPivot);
}

void rynGraphicsRenderImg4(int imgID, const rynRect* rect, float rotation, const rynPoint* pivot) {
    rynGraphicsRenderSprite5(imgID, 0, rect, &kWholePicture, rotation, pivot);
}

void rynGraphicsRenderImg5(int imgID, const rynRect* rect, const rynRect* uv, float rotation,
                           const rynPoint* pivot) {
    rynGraphicsRenderSprite5(imgID, 0, rect, uv, rotation, pivot);
}

void rynGraphicsRenderSprite0(int imgID, int frame, const rynRect* rect) {
    rynGraphicsRenderSprite5(imgID, frame, rect, &kWholePicture, 0.0f, &kDefaultPivot);
}

void rynGraphicsRenderSprite1(int imgID, int frame, const rynRect* rect, float rotation) {
    rynGraphicsRenderSprite5(imgID, frame, rect, &kWholePicture, rotation, &kDefaultPivot);
}

void rynGraphicsRenderSprite2(int imgID, int frame, const rynRect* rect, const rynRect* uv) {
    rynGraphicsRenderSprite5(imgID, frame, rect, uv, 0.0f, &kDefaultPivot);
}

void rynGraphicsRenderSprite3(int imgID, int frame, const rynRect* rect, const rynRect* uv,
                              float rotation) {
    rynGraphicsRenderSprite5(imgID, frame, rect, uv, rotation, &kDefaultPivot);
}

void rynGraphicsRenderSprite4(int imgID, int frame, const rynRect* rect, float rotation,
                              const rynPoint* pivot) {
    rynGraphicsRenderSprite5(imgID, frame, rect, &kWholePicture, rotation, pivot);
}

void rynGraphicsRenderSprite5(int imgID, int frame, const rynRect* rect, const rynRect* uv,
                              float rotation, const rynPoint* pivot) {
    const Image* image = ryn::graphics::imageFind(imgID);
    if (image == nullptr) {
        return;
    }
    const float px = rect->x + rect->width * pivot->x;
    const float py = rect->y + rect->height * pivot->y;
    const float x0 = rect->x - px;
    const float y0 = rect->y - py;
    const float x1 = x0 + rect->width;
    const float y1 = y0 + rect->height;
    float u0 = uv->x;
    float v0 = uv->y;
    float u1 = uv->x + uv->width;
    float v1 = uv->y + uv->height;
    // Rectangle textures are addressed in pixels.
    if (targetOf(image) == GL_TEXTURE_RECTANGLE_ARB) {
        const float w = static_cast<float>(image->width);
        const float h = static_cast<float>(image->height);
        u0 *= w;
        u1 *= w;
        v0 *= h;
        v1 *= h;
    }

    const ryn::graphics::Call call;
    const ryn::graphics::Placement at = ryn::graphics::placement(px, py, rotation);
    ryn::graphics::Shape v = ryn::graphics::begin(
        ryn::graphics::Kind::Quads, ryn::graphics::imageTexture(image, frame), 0.0f, 4);
    v.texcoord(u0, v0);
    v.vertex(at, x0, y0);
    v.texcoord(u1, v0);
    v.vertex(at, x1, y0);
    v.texcoord(u1, v1);
    v.vertex(at, x1, y1);
    v.texcoord(u0, v1);
    v.vertex(at, x0, y1);
}

} // extern "C"
