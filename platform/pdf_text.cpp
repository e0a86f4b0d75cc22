#include "platform/pdf_text.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace bx {

struct PdfText::Impl {
  std::string bytes;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  bool page_used = false;
  bool done = false;
};

namespace {

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PdfText::PdfText(double width_pt, double height_pt) : impl_(std::make_unique<Impl>()) {
  impl_->surface = cairo_pdf_surface_create_for_stream(append, &impl_->bytes, width_pt, height_pt);
  impl_->cr = cairo_create(impl_->surface);
  // The host's monospaced face (fontconfig's "monospace").
  cairo_select_font_face(impl_->cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_source_rgb(impl_->cr, 0, 0, 0);
}

PdfText::~PdfText() {
  if (impl_->cr) cairo_destroy(impl_->cr);
  if (impl_->surface) cairo_surface_destroy(impl_->surface);
  // The font caches of cairo and fontconfig would otherwise stay for the
  // rest of the run (and show as leaks); only one document is made at a
  // time, so nothing uses them now.
  cairo_debug_reset_static_data();
  FcFini();
}

double PdfText::char_width() const {
  cairo_save(impl_->cr);
  cairo_set_font_size(impl_->cr, 100);
  cairo_text_extents_t e;
  cairo_text_extents(impl_->cr, "M", &e);
  cairo_restore(impl_->cr);
  return e.x_advance / 100;
}

void PdfText::text(double x_pt, double y_pt, double size_pt, std::string_view utf8) {
  std::string s(utf8);
  cairo_set_font_size(impl_->cr, size_pt);
  cairo_move_to(impl_->cr, x_pt, y_pt);
  cairo_show_text(impl_->cr, s.c_str());
  impl_->page_used = true;
}

void PdfText::next_page() {
  cairo_show_page(impl_->cr);
  impl_->page_used = false;
}

std::string PdfText::finish() {
  if (!impl_->done) {
    if (impl_->page_used) cairo_show_page(impl_->cr);
    cairo_destroy(impl_->cr);
    impl_->cr = nullptr;
    cairo_surface_finish(impl_->surface);
    bool ok = cairo_surface_status(impl_->surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(impl_->surface);
    impl_->surface = nullptr;
    impl_->done = true;
    if (!ok) impl_->bytes.clear();
  }
  return impl_->bytes;
}

}  // namespace bx
