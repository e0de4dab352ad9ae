// What the program calls on the page (quillmote-page.js), linked into the program with --js-library.
mergeInto(LibraryManager.library, {
    qm_page_open: function (width, height, glyphSize) {
        return typeof quillmotePage === 'object' && quillmotePage.open(width, height, glyphSize) ? 1 : 0;
    },
    qm_page_set_colour: function (index, red, green, blue, alpha) {
        quillmotePage.setColour(index, red, green, blue, alpha);
    },
    qm_page_present: function (cells, length) {
        quillmotePage.present(HEAPU8.subarray(cells, cells + length));
    },
});
