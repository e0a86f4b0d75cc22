#include "platform/pdf_text.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

namespace bx {
namespace {

// cairo (with fontconfig, freetype, pixman and the rest below it) is
// loaded when the first document is made, not when a program starts: only
// the label sheets use it, and loading it would cost every start of the
// menu. The functions keep the types of cairo's own headers.
#define BX_CAIRO_FUNCTIONS(X)            \
  X(cairo_pdf_surface_create_for_stream) \
  X(cairo_create)                        \
  X(cairo_destroy)                       \
  X(cairo_select_font_face)              \
  X(cairo_set_source_rgb)                \
  X(cairo_set_font_size)                 \
  X(cairo_save)                          \
  X(cairo_restore)                       \
  X(cairo_text_extents)                  \
  X(cairo_move_to)                       \
  X(cairo_show_text)                     \
  X(cairo_show_page)                     \
  X(cairo_surface_finish)                \
  X(cairo_surface_status)                \
  X(cairo_surface_destroy)               \
  X(cairo_debug_reset_static_data)       \
  X(FcFini)

struct Cairo {
#define BX_CAIRO_POINTER(name) decltype(&::name) name = nullptr;
  BX_CAIRO_FUNCTIONS(BX_CAIRO_POINTER)
#undef BX_CAIRO_POINTER
  bool ok = false;
};

// The library by its soname, which stays the same across its versions;
// fontconfig's FcFini comes with it as its dependency. Loaded once and
// kept: unloading fontconfig's and freetype's code is not safe.
const Cairo& cairo() {
  static const Cairo lib = [] {
    Cairo c;
    void* handle = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return c;
    c.ok = true;
#define BX_CAIRO_RESOLVE(name)                                        \
  c.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  c.ok = c.ok && c.name != nullptr;
    BX_CAIRO_FUNCTIONS(BX_CAIRO_RESOLVE)
#undef BX_CAIRO_RESOLVE
    return c;
  }();
  return lib;
}

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

struct PdfText::Impl {
  std::string bytes;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  bool page_used = false;
  bool done = false;
};

PdfText::PdfText(double width_pt, double height_pt) : impl_(std::make_unique<Impl>()) {
  const Cairo& c = cairo();
  // Without cairo every call does nothing and the document comes out empty.
  if (!c.ok) {
    impl_->done = true;
    return;
  }
  impl_->surface =
      c.cairo_pdf_surface_create_for_stream(append, &impl_->bytes, width_pt, height_pt);
  impl_->cr = c.cairo_create(impl_->surface);
  // The host's monospaced face (fontconfig's "monospace").
  c.cairo_select_font_face(impl_->cr, "monospace", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
  c.cairo_set_source_rgb(impl_->cr, 0, 0, 0);
}

PdfText::~PdfText() {
  const Cairo& c = cairo();
  if (!c.ok) return;
  if (impl_->cr) c.cairo_destroy(impl_->cr);
  if (impl_->surface) c.cairo_surface_destroy(impl_->surface);
  // The font caches of cairo and fontconfig would otherwise stay for the
  // rest of the run (and show as leaks); only one document is made at a
  // time, so nothing uses them now.
  c.cairo_debug_reset_static_data();
  c.FcFini();
}

double PdfText::char_width() const {
  const Cairo& c = cairo();
  // Any width will do for a document that will come out empty.
  if (impl_->cr == nullptr) return 0.6;
  c.cairo_save(impl_->cr);
  c.cairo_set_font_size(impl_->cr, 100);
  cairo_text_extents_t e;
  c.cairo_text_extents(impl_->cr, "M", &e);
  c.cairo_restore(impl_->cr);
  return e.x_advance / 100;
}

void PdfText::text(double x_pt, double y_pt, double size_pt, std::string_view utf8) {
  if (impl_->cr == nullptr) return;
  const Cairo& c = cairo();
  std::string s(utf8);
  c.cairo_set_font_size(impl_->cr, size_pt);
  c.cairo_move_to(impl_->cr, x_pt, y_pt);
  c.cairo_show_text(impl_->cr, s.c_str());
  impl_->page_used = true;
}

void PdfText::next_page() {
  if (impl_->cr == nullptr) return;
  cairo().cairo_show_page(impl_->cr);
  impl_->page_used = false;
}

std::string PdfText::finish() {
  if (!impl_->done) {
    const Cairo& c = cairo();
    if (impl_->page_used) c.cairo_show_page(impl_->cr);
    c.cairo_destroy(impl_->cr);
    impl_->cr = nullptr;
    c.cairo_surface_finish(impl_->surface);
    bool ok = c.cairo_surface_status(impl_->surface) == CAIRO_STATUS_SUCCESS;
    c.cairo_surface_destroy(impl_->surface);
    impl_->surface = nullptr;
    impl_->done = true;
    if (!ok) impl_->bytes.clear();
  }
  return impl_->bytes;
}

}  // namespace bx
