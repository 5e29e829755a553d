/*
 * Turns picture names into GL texture ids and remembers the result, failures included. A lookup
 * asks the picture bank first, then the names already seen, and only then the disk. Names that
 * fail share a single placeholder texture, which the rest of the code must neither overwrite nor
 * delete through an entry. Uploads, first lookups and the destructor call GL, so the context must
 * be current for them.
 */
#include "platform/render/Textures.h"

#include <stb_image.h>

#include <filesystem>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/ContentRoot.h"
#include "platform/render/Gl.h"
#include "platform/ui/Pictures.h"

namespace engine {

// Several entries can hold the placeholder's id, so the loop passes over it and it is deleted once
// at the end.
TextureCache::~TextureCache() {
  for (auto& [name, e] : entries_) {
    if (e.texture && e.texture != placeholder_) glDeleteTextures(1, &e.texture);
  }
  if (placeholder_) glDeleteTextures(1, &placeholder_);
}

// A non-zero `reuse` gets new contents under the same id, so ids handed out earlier stay valid; 0
// makes a new texture. `rgba` must hold width * height * 4 bytes. The texture is left bound on
// return.
unsigned TextureCache::Upload(int width, int height, const unsigned char* rgba, unsigned reuse) {
  GLuint tex = reuse;
  if (!tex) glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return tex;
}

unsigned TextureCache::Placeholder() {
  if (!placeholder_) {
    std::vector<unsigned char> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        unsigned char* p = &px[static_cast<std::size_t>(y * 8 + x) * 4];
        // Integer division makes cells of two pixels: x = 0 and 1 at y = 0 are grey, x = 2 and 3
        // are magenta.
        const bool odd = ((x / 2) + (y / 2)) % 2;
        p[0] = odd ? 230 : 120;
        p[1] = odd ? 40 : 120;
        p[2] = odd ? 200 : 120;
        p[3] = 255;
      }
    }
    placeholder_ = Upload(8, 8, px.data(), 0);
    // Acts on the texture that Upload left bound, and keeps the cell edges hard when it is
    // enlarged.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return placeholder_;
}

bool TextureCache::IsMissing(std::string_view name) const {
  auto it = entries_.find(std::string(name));
  return it != entries_.end() && it->second.missing;
}

unsigned TextureCache::Get(std::string_view name) {
  if (name.empty()) return 0;
  const std::string key(name);
  auto it = entries_.find(key);
  // Asked before the cache on every call, so a picture that appears or changes later replaces what
  // the name showed before, be it a file or the placeholder.
  if (const Picture* pic = PictureBank::Find(name)) {
    Entry& e = entries_[key];
    if (e.version != pic->version) {
      // An entry marked missing holds the shared placeholder's id. Uploading into that would
      // change the picture of every missing name, so such an entry starts a new texture.
      e.texture = Upload(pic->width, pic->height, pic->rgba.data(), e.missing ? 0 : e.texture);
      e.version = pic->version;
      e.missing = false;
    }
    return e.texture;
  }
  if (it != entries_.end()) return it->second.texture;

  Entry e;
  // "button" becomes "sprites/button.png", while "art/wall.jpg" is used as it stands. Any dot
  // suffix counts as an extension, so "icon.v2" is not given the folder or ".png" either.
  const std::string relative = std::filesystem::path(key).has_extension() ? key : "sprites/" + key + ".png";
  std::string error;
  auto path = ContentRoot::Resolve(relative, error);
  std::error_code ec;
  if (path && !std::filesystem::is_regular_file(*path, ec)) {
    error = "no file " + relative + " in " + ContentRoot::Get().string();
    path.reset();
  }
  if (path) {
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb_image deliver four channels whatever the file holds, which is
    // the layout Upload expects.
    if (unsigned char* data = stbi_load(path->c_str(), &w, &h, &channels, 4)) {
      e.texture = Upload(w, h, data, 0);
      stbi_image_free(data);
    } else {
      error = std::string("cannot read ") + path->string() + " (" + stbi_failure_reason() + ")";
    }
  }
  if (!e.texture) {
    // Once per name: the cache remembers it, so the next frames draw the placeholder in silence.
    Log::Warning("picture \"" + key + "\" is missing (" + error + "); a placeholder is drawn");
    e.texture = Placeholder();
    e.missing = true;
  }
  return entries_.emplace(key, e).first->second.texture;
}

}  // namespace engine
