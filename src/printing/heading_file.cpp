/*
 * Reads, writes and fills in the four-line print heading through the legacy sequential reader and
 * writer, and says whether the heading file can be read.
 */
#include "printing/heading_file.h"

#include "legacy/durable.h"
#include "legacy/seqfile.h"

namespace wagedesk::printing {

bool HeaderFileExists(const std::filesystem::path &file) { return legacy::fileToRead(file); }

PrintHeading readHeaderFile(const std::filesystem::path &file)
{
    legacy::SeqReader r(file);
    PrintHeading h;
    r.line(4);
    h.HeadingLine1 = r.text();
    h.HeadingLine2 = r.text();
    h.HeadingLine3 = r.text();
    h.HeadingLine4 = r.text();
    r.end();
    return h;
}

legacy::FileBytes headerFileBytes(const std::filesystem::path &file, const PrintHeading &heading)
{
    legacy::SeqWriter w(file);
    for (const std::string &line : heading.lines())
        w.text(line);
    // All four lines go into one record, which readHeaderFile reads back item by item.
    w.endRecord();
    return w.finished();
}

void fillDefaultHeading(PrintHeading &heading)
{
    // Pointers to members let one loop give each empty line its label, while lines already set are
    // kept.
    for (auto [line, name] :
         {std::pair{&PrintHeading::HeadingLine1, "Company"}, std::pair{&PrintHeading::HeadingLine2, "Address"},
          std::pair{&PrintHeading::HeadingLine3, "Zip Code"}, std::pair{&PrintHeading::HeadingLine4, "ID Number"}})
        if ((heading.*line).empty())
            heading.*line = name;
}

}  // namespace wagedesk::printing
