#pragma once
// Pages of text in a monospaced font written as a PDF document (through
// cairo, loaded with the first document), for printers and files of today:
// lp takes PDF.
#include <memory>
#include <string>
#include <string_view>

namespace bx {

class PdfText {
 public:
  // Pages of this size, in points (1/72 inch).
  PdfText(double width_pt, double height_pt);
  ~PdfText();
  PdfText(const PdfText&) = delete;
  PdfText& operator=(const PdfText&) = delete;

  // How wide one character is at a size of 1 point.
  double char_width() const;
  // UTF-8 text with its baseline starting at (x, y) from the page's top
  // left corner.
  void text(double x_pt, double y_pt, double size_pt, std::string_view utf8);
  // Ends the page; the next text goes on a new one.
  void next_page();
  // The document with the page under way; empty when cairo failed or
  // could not be loaded.
  std::string finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bx
