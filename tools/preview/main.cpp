// kavom-preview: draws what one run of kavom did to a drawing, as an SVG picture.
//
//   kavom-preview [-t TITLE] [-o OUTPUT.svg] [BEFORE [AFTER]]
//
// BEFORE is the exchange file the run read ("temp.txt"), AFTER the one it wrote from it
// ("jwc_temp.txt"); the picture goes to OUTPUT ("preview.svg"). Exit status 0, or 1 with a
// line on standard error when a file cannot be read or written, or the two do not belong
// together.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "drawing.h"
#include "picture.h"
#include "platform/platform.h"

namespace {

int Fail(const std::string& message) {
  std::fputs(("kavom-preview: " + message + "\n").c_str(), stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string title;
  std::string output = "preview.svg";
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if ((argument == "-t" || argument == "-o") && i + 1 < argc) {
      (argument == "-t" ? title : output) = argv[++i];
    } else if (!argument.empty() && argument[0] == '-') {
      return Fail("usage: kavom-preview [-t TITLE] [-o OUTPUT.svg] [BEFORE [AFTER]]");
    } else {
      files.emplace_back(argument);
    }
  }
  if (files.size() > 2) return Fail("at most two exchange files");
  const std::string beforeName = files.size() > 0 ? files[0] : "temp.txt";
  const std::string afterName = files.size() > 1 ? files[1] : "jwc_temp.txt";

  try {
    const kavo::preview::Drawing before = kavo::preview::ReadDrawing(beforeName);
    kavo::preview::Drawing after = kavo::preview::ReadDrawing(afterName);
    // The run passes every text record on in its place: the n-th of one file is the n-th of the
    // other. Any other count means the files are not one run's input and output.
    if (before.texts.size() != after.texts.size()) {
      return Fail(afterName + " holds " + std::to_string(after.texts.size()) + " texts, " +
                  beforeName + " " + std::to_string(before.texts.size()) + ": not written from it");
    }
    // The height tables do not reach the output; a text keeps the height it had.
    for (std::size_t i = 0; i < after.texts.size(); ++i) {
      after.texts[i].height = before.texts[i].height;
    }
    const std::string svg = kavo::preview::DrawPicture(before, after, title);
    kavo::platform::OutputFile out(output);
    out.Write(svg.data(), svg.size());
    out.Close();
  } catch (const kavo::FileError& failure) {
    return Fail(failure.fileName + ": cannot be read or written");
  }
  return 0;
}
