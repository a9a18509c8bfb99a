// Lists a RAR archive through the RAR library compiled for JavaScript
// (node-unrar-js): prints one JSON object with the archive's comment and,
// for every file, its name and the SHA-256 of its extracted data.
//   NODE_PATH=<node_modules> node unrar-list.js ARCHIVE [PASSWORD | --no-extract]
'use strict';
const fs = require('fs');
const crypto = require('crypto');
const { createExtractorFromData } = require('node-unrar-js');

async function main() {
    const [archive, second] = process.argv.slice(2);
    const listOnly = second === '--no-extract';
    const password = listOnly ? undefined : second;
    const bytes = fs.readFileSync(archive);
    const data = Uint8Array.from(bytes).buffer;
    const options = password === undefined ? { data } : { data, password };
    const extractor = await createExtractorFromData(options);
    const list = extractor.getFileList();
    const comment = list.arcHeader.comment;
    [...list.fileHeaders]; // the headers are read as they are walked
    const files = [];
    const extracted = listOnly ? { files: [] } : extractor.extract({});
    for (const file of extracted.files) {
        if (file.fileHeader.flags.directory)
            continue;
        files.push({
            name: file.fileHeader.name,
            sha256: crypto.createHash('sha256').update(file.extraction).digest('hex'),
        });
    }
    process.stdout.write(JSON.stringify({ comment, files }) + '\n');
}

main().catch((error) => {
    process.stderr.write(String(error && error.message ? error.message : error) + '\n');
    process.exit(1);
});
