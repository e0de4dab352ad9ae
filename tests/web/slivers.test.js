// The game's page leaves nothing of an earlier glyph in a cell that is empty now: from the title to the
// instructions, back, and to the play field, every empty cell's pixels are black in a screenshot of the canvas, at
// viewports of 800 x 600 and 1920 x 1080 (cells of fractional size on the page), each at pixel ratios 1 and 2.
//
// QM_WEB_SITE names the built site (build-web/site).
'use strict';

const assert = require('node:assert/strict');
const {withSite, pass, run, sleep, waitForText, shownCells} = require('./browser');

const Columns = 80;
// Darker than this is black: a sliver left by a glyph drawn over in part is faint, but far brighter.
const LitAbove = 24;
const Viewports = [
    {width: 800, height: 600, deviceScaleFactor: 1},
    {width: 800, height: 600, deviceScaleFactor: 2},
    {width: 1920, height: 1080, deviceScaleFactor: 1},
    {width: 1920, height: 1080, deviceScaleFactor: 2},
];
// Each screen changes most cells of the one before.
const Screens = [
    {key: 'KeyI', shows: 'HOW TO PLAY'},
    {key: 'KeyB', shows: '[P]   Play'},
    {key: 'KeyP', shows: '|Points 100|'},
];

function litEmptyCells(cells, screen) {
    const lines = screen.split('\n');
    return cells.flatMap((cell, index) => {
        const [column, row] = [index % Columns, Math.floor(index / Columns)];
        return lines[row][column] === ' ' && cell.lit > 0 ? [`(${column}, ${row}) ${cell.lit} pixels`] : [];
    });
}

async function checkScreens(viewport) {
    const name = `${viewport.width}x${viewport.height}@${viewport.deviceScaleFactor}`;
    await withSite(process.env.QM_WEB_SITE, viewport, async (page, session) => {
        await waitForText(page, '[I]   Instructions');
        for (const {key, shows} of Screens) {
            await page.keyboard.press(key);
            const screen = await waitForText(page, shows);
            await sleep(200); // the frame after, so that the picture is the one screenText gives
            const fileName = `quillmote-web-slivers-${name}-${key}.png`;
            const cells = await shownCells(page, {inset: 0, litAbove: LitAbove, fileName});
            const lit = litEmptyCells(cells, screen);
            assert.deepEqual(lit, [], `empty cells lit at ${name} after ${key} (${fileName}):\n` + screen);
        }
        assert.deepEqual(session.errors, []);
    });
    pass('no slivers in empty cells at ' + name);
}

async function main() {
    for (const viewport of Viewports) {
        await checkScreens(viewport);
    }
}

run(main);
