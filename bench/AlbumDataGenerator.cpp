/*
 * Builds a property-list XML document that looks like a photo library's album index, then writes
 * it to a file. Writer appends tab-indented plist elements to one byte buffer. document() writes
 * the header, then the master album and the albums, then rolls and faces when the shape asks for
 * them, then the image list, and moves the buffer out. The shape must outlive the Writer, which
 * keeps only a reference to it. Ratings come from a fixed seed, so they repeat from run to run,
 * while each GUID is drawn fresh.
 */
#include "AlbumDataGenerator.h"

#include "BenchFailure.h"

#include <QRandomGenerator>
#include <QUuid>

namespace {

// Indexed by album number mod 6; "Regular" fills three of the six slots, so non-folder albums are
// mostly regular.
const char* const types[] = {"Regular", "Smart", "Book", "Slideshow", "Regular", "Regular"};
// Already entity-escaped, because string() writes its text into the XML as it is; eight entries,
// matching the "% 8" lookups in albums() and faces().
const char* const names[] = {
    "Holiday", "Café &amp; Friends", "Grandma&apos;s 90th", "Ωμέγα", "Garden", "写真", "School &lt;2009&gt;",
    "Birthday"};
// images() derives each image's Roll from i / rollSize + 1, which must agree with how rolls()
// groups the images.
constexpr int rollSize = 50;
constexpr int folderEvery = 10; // every tenth album is a folder
// Album a gets the id firstAlbumId + a; the Parent values in albums() refer to these ids.
constexpr int firstAlbumId = 1000;

class Writer {
public:
    // Reserving 64 MiB up front avoids repeated regrowth of the buffer for a document of about 60
    // MB.
    explicit Writer(const AlbumDataShape& shape) : m_shape(shape) { m_out.reserve(64 << 20); }

    QByteArray document();

private:
    void key(int depth, const QByteArray& name) { tabs(depth) += "<key>" + name + "</key>\n"; }
    void string(int depth, const QByteArray& text) { tabs(depth) += "<string>" + text + "</string>\n"; }
    void integer(int depth, qint64 value) { tabs(depth) += "<integer>" + QByteArray::number(value) + "</integer>\n"; }
    void real(int depth, double value) { tabs(depth) += "<real>" + QByteArray::number(value, 'f', 6) + "</real>\n"; }
    void line(int depth, const QByteArray& text) { tabs(depth) += text + "\n"; }
    QByteArray guid()
    {
        // Sixteen random bytes in base64 without padding give 22 characters, with '/' turned into
        // '%'.
        return QUuid::createUuid().toRfc4122().toBase64(QByteArray::OmitTrailingEquals).replace('/', '%');
    }
    // Appends depth tab characters and returns the buffer, so each element writer chains its text
    // onto the indentation.
    QByteArray& tabs(int depth) { return m_out += QByteArray(depth, '\t'); }

    void keyList(int depth, int first, int count, int step);
    void masterAlbum();
    void albums();
    void rolls();
    void faces();
    void images();

    const AlbumDataShape& m_shape;
    QByteArray m_out;
    QRandomGenerator m_random{20090105};
};

void Writer::keyList(int depth, int first, int count, int step)
{
    key(depth, "KeyList");
    line(depth, "<array>");
    for (int i = 0; i < count; ++i)
        string(depth + 1, QByteArray::number(first + (i * step) % m_shape.images));
    line(depth, "</array>");
}

void Writer::masterAlbum()
{
    line(2, "<dict>");
    key(3, "AlbumId");
    // Lists every image from 0 to images - 1 in order, so its PhotoCount equals the shape's image
    // count.
    integer(3, 999000);
    key(3, "AlbumName");
    string(3, "Photos");
    key(3, "Master");
    line(3, "<true/>");
    key(3, "PhotoCount");
    integer(3, m_shape.images);
    keyList(3, 0, m_shape.images, 1);
    line(2, "</dict>");
}

// Albums in order; every tenth is a folder, and each album sits in the latest
// folder made before it (nested folders thus form chains of depth up to ten).
void Writer::albums()
{
    // Zero means "no parent", so the Parent key is left out.
    int lastFolder = 0;
    for (int a = 0; a < m_shape.albums; ++a) {
        const int id = firstAlbumId + a;
        const bool folder = a % folderEvery == 0;
        line(2, "<dict>");
        key(3, "AlbumId");
        integer(3, id);
        key(3, "AlbumName");
        // For example, a = 9 gives "Café &amp; Friends 9".
        string(3, QByteArray(names[a % 8]) + ' ' + QByteArray::number(a));
        key(3, "Album Type");
        // Non-folder album 3 gets types[3], "Slideshow".
        string(3, folder ? "Folder" : types[a % 6]);
        key(3, "GUID");
        string(3, guid());
        // The Parent is written before lastFolder is updated below, so a folder nests in the
        // folder made before it.
        if (lastFolder != 0) {
            key(3, "Parent");
            integer(3, lastFolder);
        }
        key(3, "PlayMusic");
        line(3, a % 2 ? "<true/>" : "<false/>");
        key(3, "SecondsPerSlide");
        real(3, 3.0);
        key(3, "PhotoCount");
        // A folder reports a count of 0 and gets no KeyList.
        integer(3, folder ? 0 : m_shape.keysPerAlbum);
        if (!folder)
            keyList(3, a * 37, m_shape.keysPerAlbum, 7);
        line(2, "</dict>");
        if (folder)
            lastFolder = (a / folderEvery) % 10 == 0 ? 0 : id;
    }
}

void Writer::rolls()
{
    // With 120 images this gives rolls of 50, 50 and 20, with RollID 1 to 3. Each roll's key photo
    // is its first image.
    for (int first = 0, r = 0; first < m_shape.images; first += rollSize, ++r) {
        const int count = std::min(rollSize, m_shape.images - first);
        line(2, "<dict>");
        key(3, "RollID");
        integer(3, r + 1);
        key(3, "RollName");
        string(3, "Event " + QByteArray::number(r + 1));
        key(3, "KeyPhotoKey");
        string(3, QByteArray::number(first));
        key(3, "PhotoCount");
        integer(3, count);
        key(3, "RollDateAsTimerInterval");
        // Each roll is dated one day (86400 s) after the previous one.
        real(3, 253000000.0 + r * 86400.0);
        keyList(3, first, count, 1);
        line(2, "</dict>");
    }
}

void Writer::faces()
{
    // Forty faces keyed "0" to "39", with the names cycling and PhotoCount running from 10 to 49.
    for (int f = 0; f < 40; ++f) {
        key(2, QByteArray::number(f));
        line(2, "<dict>");
        key(3, "name");
        string(3, names[f % 8]);
        key(3, "PhotoCount");
        integer(3, 10 + f);
        line(2, "</dict>");
    }
}

void Writer::images()
{
    for (int i = 0; i < m_shape.images; ++i) {
        // Path parts come from i mod 10, 12 and 28; for example, i = 13 gives "2003/2/14".
        const QByteArray day = QByteArray::number(2000 + i % 10) + '/' + QByteArray::number(1 + i % 12) + '/'
                             + QByteArray::number(1 + i % 28);
        const QByteArray file = "IMG_" + QByteArray::number(1000 + i) + ".JPG";
        key(2, QByteArray::number(i));
        line(2, "<dict>");
        key(3, "MediaType");
        string(3, "Image");
        key(3, "Caption");
        // Images 0, 50, 100 and so on get the escaped café caption; the rest are captioned with
        // their file name.
        string(3, i % 50 ? file : QByteArray("Café &amp; croissant"));
        key(3, "GUID");
        string(3, guid());
        key(3, "Roll");
        integer(3, i / rollSize + 1);
        key(3, "Rating");
        // A rating from 0 to 5, drawn from the fixed-seed generator.
        integer(3, m_random.bounded(6));
        key(3, "ImagePath");
        string(3, "/Users/jo/Pictures/iPhoto Library/Masters/" + day + '/' + file);
        key(3, "Flagged");
        line(3, i % 20 ? "<false/>" : "<true/>");
        key(3, "DateAsTimerInterval");
        real(3, 253000000.0 + i * 613.0);
        key(3, "ModDateAsTimerInterval");
        real(3, 253000000.0 + i * 701.0);
        line(2, "</dict>");
    }
}

QByteArray Writer::document()
{
    m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
             "<plist version=\"1.0\">\n<dict>\n";
    key(1, "Application Version");
    // The version text goes with the choice below of whether rolls and faces are written.
    string(1, m_shape.rollsAndFaces ? "8.1.2 (424)" : "5.0.4 (263)");
    key(1, "Archive Path");
    string(1, "/Users/jo/Pictures/iPhoto Library");
    key(1, "List of Albums");
    line(1, "<array>");
    masterAlbum();
    albums();
    line(1, "</array>");
    if (m_shape.rollsAndFaces) {
        key(1, "List of Rolls");
        line(1, "<array>");
        rolls();
        line(1, "</array>");
        key(1, "List of Faces");
        line(1, "<dict>");
        faces();
        line(1, "</dict>");
    }
    key(1, "Master Image List");
    line(1, "<dict>");
    images();
    line(1, "</dict>");
    m_out += "</dict>\n</plist>\n";
    // The buffer is moved out rather than copied.
    return std::move(m_out);
}

} // namespace

// False, with the reason already written to standard error by writePlain, when the file cannot be
// written.
bool writeAlbumData(const QString& path, const AlbumDataShape& shape)
{
    return writePlain(path, Writer(shape).document());
}
