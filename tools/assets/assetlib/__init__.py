"""Asset pipeline library: manifest reading, layout-gate arithmetic, drawing, trimming, packing, sheets."""
