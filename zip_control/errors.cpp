/*
 * Maps the control's numeric error codes to the English text that goes with them in the Errorcode
 * event. One lookup function holds a fixed table of codes from 0 to 57 with gaps, and codes
 * outside the table get a generic text. Code 50 is the only entry built from two pieces: its
 * sentence followed by the ContactAddress constant.
 */
#include "errors.h"

#include <QHash>

namespace zandrel {

// This is a pure lookup with no side effects, so the same code always yields the same text. The
// text keeps the table's leading, trailing and doubled spaces exactly as written, so callers that
// compare strings must match them exactly. Callers such as RaiseErrorCode may replace the text
// afterwards, as happens when a 259 exit with a pending cancel becomes 58.
QString errorCodeText(int code)
{
    // The table is built once, on the first call, as a function-local static. C++ runs that
    // initialization a single time even if several threads call at once, and later calls only read
    // it. Codes 6, 17, 28, 29, 40 and 41 have no entry, and neither does any code above 57.
    static const QHash<int, QString> table{
        {0, QStringLiteral(" Normal; no errors or warnings detected.")},
        {1, QStringLiteral(" Normal; no errors or warnings detected , but the Zip file is being used by another process")},
        {2, QStringLiteral("Incorrect password")},
        {3, QStringLiteral("A generic error in the zipfile format was detected")},
        {4, QStringLiteral(" Zip OCX  was unable to allocate memory for one or  more buffers during program  initialization.")},
        {5, QStringLiteral(" A severe error  in  the zipfile format was  detected , processing probably failed  immediately")},
        {7, QStringLiteral("  Invalid comment format")},
        {8, QStringLiteral(" Zip OCX  -T failed or out of memory")},
        {9, QStringLiteral(" The user aborted Zip OCX prematurely")},
        {10, QStringLiteral(" Zip OCX  encountered an error while using a  temp file")},
        {11, QStringLiteral("  Read or Seek error ( verify the file that you want to compress or decompress ) ")},
        {12, QStringLiteral(" Zip OCX has nothing to do ( The file that you want to compress / decompress dont appear to be valid")},
        {13, QStringLiteral(" Missing or empty zip file")},
        {14, QStringLiteral("Error writing to a file")},
        {15, QStringLiteral("Zip OCX was unable to create a file to write to")},
        {16, QStringLiteral(" Bad parameters arguments")},
        {18, QStringLiteral(" Zip OCX could not open a specified file to read")},
        {19, QStringLiteral("Invalid path of the files to compress")},
        {20, QStringLiteral(" Invalid input files to compress")},
        {21, QStringLiteral(" Unable to create the destination directory")},
        {22, QStringLiteral(" Unable to find the Zip OCX file to create or update a zip file")},
        {23, QStringLiteral(" Invalid input file to uncompress")},
        {24, QStringLiteral(" Impossible to create the output directory to insert the uncompressed files")},
        {25, QStringLiteral(" Unable to find the Zip OCX file to uncompress zip files")},
        {26, QStringLiteral(" Invalid destination directory to put the compressed file")},
        {27, QStringLiteral(" Invalid zip file to be created")},
        {30, QStringLiteral("The OCX was damaged , please reinstall or contact the developer")},
        {31, QStringLiteral("Unable to pause the execution")},
        {32, QStringLiteral("Unable to resume the execution")},
        {33, QStringLiteral("The execution is already paused")},
        {34, QStringLiteral("Error when trying to resume the execution , the return value isnot valid")},
        {35, QStringLiteral("The list file passed isnot valid")},
        {36, QStringLiteral("Invalid SetMethod argument ( SetMethod argument of the SetMultiDiskOptions function )")},
        {37, QStringLiteral("Invalid SetMethodValue argument ( SetMethodValue argument of the SetMultiDiskOptions function )")},
        {38, QStringLiteral("Invalid DestinationOption argument ( DestinationOption argument of the SetMultiDiskOptions function )")},
        {39, QStringLiteral("Invalid temporary folder ( ZipTempFolder ) ")},
        {42, QStringLiteral("The drive passed isnot valid , you need to pass drives as x:\\  , where x is the drive")},
        {43, QStringLiteral("Error in the function to split zipped files")},
        {44, QStringLiteral("The file to split is invalid")},
        {45, QStringLiteral("The size to split the file is invalid")},
        {46, QStringLiteral("Invalid number of disks to join")},
        {47, QStringLiteral("Invalid Zip file to join")},
        {48, QStringLiteral("Invalid first file to join , the join function is expecting for a file like this "
                            "'c:\\test\\myzip.zip.1' as the first file , at least the extension needs to be '.1' ")},
        {49, QStringLiteral("The first file to join isnot available in the folder , this is an example of a first file  "
                            "'c:\\test\\myzip.zip.1'  ")},
        {50, QStringLiteral("Unable to install a required file in the system , or it was damaged , please contact the developer at ")
                 + QLatin1String(ContactAddress)},
        {51, QStringLiteral("The number of bytes in the file to split is less than the minimum size to split ( filesize < sizetosplit ) ")},
        {52, QStringLiteral("The temporary folder exists but it is read only")},
        {53, QStringLiteral("The network path is unavailable or it requires password , try using the SetNetworkPassword function")},
        {54, QStringLiteral("The drive passed isnot valid or it is protected")},
        {55, QStringLiteral("Error in the DisconnectNetwork function , verify the ReturnErrorDescription for the explanation ")},
        {56, QStringLiteral("Error in the SetNetworkPassword function , verify the ReturnErrorDescription for the explanation ")},
        {57, QStringLiteral("Error in the ZipCompress function , check the SystemErrorCode event ")},
    };
    // QHash::value returns the fallback for any absent key, including negative codes and 259. For
    // example, errorCodeText(6) and errorCodeText(259) both give "Unexpected error " with its
    // trailing space.
    return table.value(code, QStringLiteral("Unexpected error "));
}

} // namespace zandrel
