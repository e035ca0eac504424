{
    "FragShader": "Slider.frag",
    "VtxShader": "VertexTransform.vert"
}
